// Runs inside each program's module. Plain ES5: the build's optimiser
// mangles newer syntax here.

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
