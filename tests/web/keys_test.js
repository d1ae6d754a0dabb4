// The page's key table: keyboard events in, the run time's keys out.
// Usage: node keys_test.js PATH/TO/velmora-keys.js
'use strict';
var fs = require('fs');
var vm = require('vm');

var context = {};
vm.runInNewContext(fs.readFileSync(process.argv[2], 'utf8') + '\nthis.velmoraKeys = velmoraKeys;', context);
var translate = context.velmoraKeys.translate;

function event(key, held) {
  held = held || '';
  return { key: key, shiftKey: held.indexOf('shift') >= 0, ctrlKey: held.indexOf('ctrl') >= 0,
           altKey: held.indexOf('alt') >= 0, metaKey: held.indexOf('meta') >= 0 };
}

// [key, modifiers, expected {ascii, code} or null]
var cases = [
  ['a', '', [97, 0]], ['A', 'shift', [65, 0]], ['7', '', [55, 0]], [' ', '', [32, 0]],
  ['Enter', '', [13, 0]], ['Escape', '', [27, 0]], ['Backspace', '', [8, 0]], ['Tab', '', [9, 0]],
  ['c', 'ctrl', [3, 0]], ['Z', 'ctrl shift', [26, 0]], ['1', 'ctrl', null],
  ['x', 'alt', [0, 45]], ['q', 'alt', [0, 16]], ['1', 'alt', [0, 120]], ['0', 'alt', [0, 129]],
  ['ArrowUp', '', [0, 72]], ['ArrowDown', '', [0, 80]], ['ArrowLeft', 'ctrl', [0, 115]],
  ['Home', '', [0, 71]], ['Delete', 'alt', [0, 163]],
  ['F1', '', [0, 59]], ['F1', 'shift', [0, 84]], ['F10', 'ctrl', [0, 103]], ['F12', 'alt', [0, 140]],
  // AltGr arrives as Ctrl+Alt and makes characters.
  ['@', 'ctrl alt', [64, 0]],
  ['é', '', [233, 0]], ['€', '', null],
  ['Shift', 'shift', null], ['Control', 'ctrl', null], ['a', 'meta', null], ['Dead', '', null],
];

var failed = 0;
cases.forEach(function (row) {
  var got = translate(event(row[0], row[1]));
  var expected = row[2] && { ascii: row[2][0], code: row[2][1] };
  var same = got === null || expected === null ? got === expected
    : got.ascii === expected.ascii && got.code === expected.code;
  if (!same) {
    failed += 1;
    console.log('FAILED  key ' + JSON.stringify(row[0]) + ' ' + row[1] + ': ' + JSON.stringify(got) +
                ', expected ' + JSON.stringify(expected));
  }
});
console.log(failed ? 'key table: ' + failed + ' of its cases failed' : 'ok      key table');
process.exit(failed ? 1 : 0);
