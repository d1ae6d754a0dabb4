// Keys of the page as the run time's keyboard gives them: the character
// code, or 0 and the extended code of a grey or function key. Kept in plain
// ES5 so that any browser and the build's tools take it.
var velmoraKeys = (function () {
  'use strict';

  // Extended codes alone and with Shift, Ctrl and Alt.
  var extended = {
    F1: [59, 84, 94, 104], F2: [60, 85, 95, 105], F3: [61, 86, 96, 106],
    F4: [62, 87, 97, 107], F5: [63, 88, 98, 108], F6: [64, 89, 99, 109],
    F7: [65, 90, 100, 110], F8: [66, 91, 101, 111], F9: [67, 92, 102, 112],
    F10: [68, 93, 103, 113], F11: [133, 135, 137, 139], F12: [134, 136, 138, 140],
    Home: [71, 71, 119, 151], ArrowUp: [72, 72, 141, 152], PageUp: [73, 73, 132, 153],
    ArrowLeft: [75, 75, 115, 155], ArrowRight: [77, 77, 116, 157], End: [79, 79, 117, 159],
    ArrowDown: [80, 80, 145, 160], PageDown: [81, 81, 118, 161],
    Insert: [82, 82, 146, 162], Delete: [83, 83, 147, 163]
  };
  var controls = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };
  // Alt with a key of the letter rows gives its scan code.
  var rows = "qwertyuiop[]\0\0asdfghjkl;'`\0\\zxcvbnm,./";

  function held(event) {
    // AltGr comes as Ctrl+Alt and makes characters, not commands.
    if (event.ctrlKey && event.altKey) return 0;
    if (event.ctrlKey) return 2;
    if (event.altKey) return 3;
    if (event.shiftKey) return 1;
    return 0;
  }

  function altCode(character) {
    if (character >= '1' && character <= '9') return 120 + character.charCodeAt(0) - 49;
    if (character === '0') return 129;
    if (character === '-') return 130;
    if (character === '=') return 131;
    var at = rows.indexOf(character);
    return at >= 0 && character !== '\0' ? 16 + at : 0;
  }

  // {ascii, code} for a keydown, or null when the event is no key of ours
  // (a modifier alone, a character beyond one byte, Meta combinations).
  function translate(event) {
    if (event.metaKey) return null;
    var how = held(event);
    if (extended.hasOwnProperty(event.key)) {
      var code = extended[event.key][how];
      return code ? { ascii: 0, code: code } : null;
    }
    if (controls.hasOwnProperty(event.key)) return { ascii: controls[event.key], code: 0 };
    if (event.key.length !== 1) return null;
    var lower = event.key.toLowerCase();
    if (how === 2) {
      if (lower >= 'a' && lower <= 'z') return { ascii: lower.charCodeAt(0) - 96, code: 0 };
      return null;
    }
    if (how === 3) {
      var alt = altCode(lower);
      return alt ? { ascii: 0, code: alt } : null;
    }
    var ascii = event.key.charCodeAt(0);
    return ascii < 256 ? { ascii: ascii, code: 0 } : null;
  }

  return { translate: translate };
})();
