// The headless program under node sees the real environment (HOME, XDG_DATA_HOME, ...), as the
// native program does; emscripten would otherwise give it a made-up one.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  for (var name in process.env) ENV[name] = process.env[name];
});
