// Runs inside each program's module. The settings the page read from its
// address become the program's environment before main. Plain ES5: the
// build's optimiser mangles newer syntax here.
Module['preRun'] = Module['preRun'] || [];
if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
Module['preRun'].push(function () {
  var settings = Module['velmoraSettings'] || {};
  for (var name in settings) {
    if (Object.prototype.hasOwnProperty.call(settings, name)) ENV[name] = String(settings[name]);
  }
});

// A main that waited returns through Asyncify, whose own start drops the
// value: main is started here instead, and what it returns is the exit status.
Module['noInitialRun'] = true;
Module['onRuntimeInitialized'] = function () {
  function ended(error) {
    // exit() inside the program has told the page already.
    if (!(error instanceof ExitStatus)) throw error;
  }
  try {
    Promise.resolve(ccall('main', 'number', [], [], { async: true }))
      .then(function (status) { exit(status); })
      .catch(ended);
  } catch (error) {
    ended(error);
  }
};
