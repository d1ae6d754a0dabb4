// Runs one program on its page: the address handed to it, the picture
// on the canvas as large as fits, the keys, full screen, the end and a new
// run. Module.velmoraPage is what the program's backend talks to. Plain ES5.
function velmoraRun(program, createModule) {
  'use strict';
  var escape = 27;
  var keyBufferSize = 16;

  var stage = document.getElementById('stage');
  var picture = document.getElementById('picture');
  var screen = document.getElementById('screen');  // the page at its own size
  var scaled = document.createElement('canvas');   // whole-number step of the scaling
  var status = document.getElementById('status');
  var message = document.getElementById('message');
  var ended = document.getElementById('ended');
  var again = document.getElementById('again');

  // What embedding pages and tests can read.
  var shown = { program: program, frames: 0, times: [] };
  window.velmora = shown;

  var run = null;       // the page object of the running program
  var shape = null;     // {width, height, aspect}: the mode shown
  var dirty = false;
  var frameInterval = 0;  // the page's animation frame interval, smoothed (ms)
  var lastFrameTime = 0;

  function say(line) {
    message.textContent += (message.textContent ? '\n' : '') + line;
  }

  // --- the picture -----------------------------------------------------------

  // As large as fits in the stage with the mode's shape, in device pixels.
  function layout() {
    if (!shape) return;
    var ratio = window.devicePixelRatio || 1;
    var room = stage.getBoundingClientRect();
    var width = room.width;
    var height = width / shape.aspect;
    if (height > room.height) {
      height = room.height;
      width = height * shape.aspect;
    }
    var deviceWidth = Math.max(1, Math.round(width * ratio));
    var deviceHeight = Math.max(1, Math.round(height * ratio));
    if (picture.width !== deviceWidth || picture.height !== deviceHeight) {
      picture.width = deviceWidth;
      picture.height = deviceHeight;
      dirty = true;
    }
    picture.style.width = deviceWidth / ratio + 'px';
    picture.style.height = deviceHeight / ratio + 'px';
  }

  // Sharp scaling: nearest neighbour by the smallest whole numbers that reach
  // the size shown, then one linear step down to it.
  function draw() {
    dirty = false;
    if (!shape) return;
    var across = Math.ceil(picture.width / screen.width);
    var down = Math.ceil(picture.height / screen.height);
    if (scaled.width !== screen.width * across || scaled.height !== screen.height * down) {
      scaled.width = screen.width * across;
      scaled.height = screen.height * down;
    }
    var step = scaled.getContext('2d');
    step.imageSmoothingEnabled = false;
    step.drawImage(screen, 0, 0, scaled.width, scaled.height);
    var out = picture.getContext('2d');
    out.imageSmoothingEnabled = true;
    out.imageSmoothingQuality = 'low';
    out.drawImage(scaled, 0, 0, picture.width, picture.height);
  }

  // Two callbacks each animation frame: the first wakes the waits due now,
  // so the frames they show are drawn by the second before the page paints.
  function wake(time) {
    if (lastFrameTime) {
      var interval = time - lastFrameTime;
      if (interval > 0 && interval < 100) {
        frameInterval = frameInterval ? frameInterval * 0.9 + interval * 0.1 : interval;
      }
    }
    lastFrameTime = time;
    if (run) run.wakeDue();
    window.requestAnimationFrame(wake);
  }
  function paint() {
    if (dirty) draw();
    window.requestAnimationFrame(paint);
  }

  // --- one run ---------------------------------------------------------------

  function Run() {
    this.keys = [];
    this.waits = [];
    this.channel = new MessageChannel();
    this.yields = [];
    var self = this;
    this.channel.port1.onmessage = function () {
      var resolve = self.yields.shift();
      if (resolve) resolve();
    };
  }

  // The page's own title names the program already.
  Run.prototype.open = function (width, height, pixelAspect, correctAspect) {
    screen.width = width;
    screen.height = height;
    shape = { width: width, height: height,
              aspect: correctAspect ? width / (height * pixelAspect) : width / height };
    layout();
    dirty = true;
    return true;
  };

  Run.prototype.frame = function () {
    shown.frames += 1;
    shown.times.push(window.performance.now());
    if (shown.times.length > 4096) shown.times.shift();
  };

  // The page's bytes are read where they lie in the module's memory (a view
  // made anew when that memory grew or moved); only the rectangles that
  // changed since the canvas was last brought up to date are put on it.
  Run.prototype.present = function (memory, at, width, height, rects) {
    if (!this.image || this.memory !== memory || this.at !== at ||
        this.image.width !== width || this.image.height !== height) {
      this.image = new ImageData(new Uint8ClampedArray(memory, at, width * height * 4), width, height);
      this.memory = memory;
      this.at = at;
    }
    var context = screen.getContext('2d');
    for (var i = 0; i + 3 < rects.length; i += 4) {
      context.putImageData(this.image, 0, 0, rects[i], rects[i + 1], rects[i + 2], rects[i + 3]);
    }
    if (rects.length) dirty = true;
  };

  Run.prototype.takeKey = function () {
    var key = this.keys.shift();
    return key === undefined ? -1 : key;
  };

  Run.prototype.press = function (ascii, code) {
    if (this.keys.length < keyBufferSize) this.keys.push(ascii + 256 * code);
  };

  // Resolves when the clock reaches ms, or on the animation frame just
  // before it when that frame is closer than a quarter of an interval: a
  // frame due then is shown on it rather than one frame later.
  Run.prototype.waitUntil = function (ms) {
    var self = this;
    return new Promise(function (resolve) {
      var wait = { at: ms, timer: 0, resolve: resolve };
      self.waits.push(wait);
      function check() {
        var left = wait.at - window.performance.now();
        if (left <= 0) self.settle(wait);
        else wait.timer = window.setTimeout(check, left);
      }
      check();
    });
  };

  Run.prototype.settle = function (wait) {
    var at = this.waits.indexOf(wait);
    if (at < 0) return;
    this.waits.splice(at, 1);
    window.clearTimeout(wait.timer);
    wait.resolve();
  };

  Run.prototype.wakeDue = function () {
    if (!frameInterval) return;
    var early = Math.min(frameInterval / 4, 4);
    var now = window.performance.now();
    var due = this.waits.filter(function (wait) { return wait.at - early <= now; });
    for (var i = 0; i < due.length; ++i) this.settle(due[i]);
  };

  // A task of its own, not a timer: timers in a chain are held back.
  Run.prototype.yieldNow = function () {
    var self = this;
    return new Promise(function (resolve) {
      self.yields.push(resolve);
      self.channel.port2.postMessage(0);
    });
  };

  // Text mode and the end keep the last picture on the page.
  Run.prototype.hide = function () {};
  Run.prototype.close = function () {};

  // Status 2 is a refused setting: the same address would only fail again.
  function finish(text) {
    run = null;
    status.textContent = text;
    dirty = true;
    if (text === 'exit 2') return;
    ended.hidden = false;
    again.focus();
  }

  function start() {
    message.textContent = '';
    ended.hidden = true;
    var page = new Run();
    run = page;
    status.textContent = 'running';
    createModule({
      thisProgram: program,
      arguments: [],
      velmoraPage: page,
      // The program reads its settings from the address's bytes, as the
      // desktop reads its environment, and refuses what it does not take.
      velmoraQuery: window.location.search,
      print: say,
      printErr: say,
      onExit: function (code) { if (run === page) finish('exit ' + code); },
      onAbort: function (what) {
        if (run !== page) return;
        say(program + ': stopped: ' + what);
        finish('abort');
      }
    });
  }

  // --- the user --------------------------------------------------------------

  function toggleFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen();
  }

  document.addEventListener('keydown', function (event) {
    var plain = !event.ctrlKey && !event.altKey && !event.metaKey;
    if ((plain && (event.key === 'f' || event.key === 'F')) ||
        (event.altKey && !event.ctrlKey && event.key === 'Enter')) {
      event.preventDefault();
      toggleFullscreen();
      return;
    }
    if (!run) return;
    var key = velmoraKeys.translate(event);
    if (!key) return;
    event.preventDefault();
    run.press(key.ascii, key.code);
  });
  picture.addEventListener('pointerdown', function (event) {
    if (!run) return;
    event.preventDefault();
    run.press(escape, 0);
  });
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  document.getElementById('save').addEventListener('click', function () {
    draw();
    picture.toBlob(function (blob) {
      var link = document.createElement('a');
      link.href = URL.createObjectURL(blob);
      link.download = program + '.png';
      link.click();
      window.setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
    }, 'image/png');
  });
  again.addEventListener('click', start);
  window.addEventListener('resize', layout);
  document.addEventListener('fullscreenchange', layout);

  window.requestAnimationFrame(wake);
  window.requestAnimationFrame(paint);
  start();
}
