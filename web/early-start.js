// Runs at the end of the game's module script, once it has asked for the
// game's data: starts what would otherwise wait for the game's code, so
// that it overlaps the code's compile (which shell.html starts).
//
// The canvas's WebGL 2 context. Making one is a wait for the browser's GPU
// process (a few hundred milliseconds with a software GPU), and it used to
// come after everything else, in front of the first frame. The game's own
// request for a context (app/WebMain.cpp) then gets this one back: the
// attributes below are what it asks for when it does not multisample. When
// it does, it puts a fresh canvas in this one's place (orbiskDropEarlyContext).
//
// The saves' database (storage-check.js's orbiskOpenDatabase): a first
// visit's open makes it, a wait for the disk.
//
// Names shared with the game's C++ side are quoted keys: the page's
// JavaScript is minified by the closure compiler.

(function () {
  /** The game's data folder (kDataFolder in app/WebMain.cpp), whose database holds the saves. */
  const kDataFolder = '/data';
  /** The game's context when it does not multisample: opaque, with depth, no stencil. */
  const kAttributes = {
    'alpha': false, 'depth': true, 'stencil': false, 'antialias': false, 'premultipliedAlpha': true,
    'preserveDrawingBuffer': false, 'powerPreference': 'default', 'failIfMajorPerformanceCaveat': false,
  };

  // What goes wrong here is found out again, and reported, when the game asks for it itself.
  Module['orbiskOpenDatabase'](kDataFolder, function () {});
  const canvas = Module['canvas'];
  if (!canvas || typeof canvas.getContext !== 'function') return;
  try {
    Module['orbiskEarlyContext'] = canvas.getContext('webgl2', kAttributes);
  } catch (e) {
    // no WebGL 2 here
  }
})();

/**
 * Called by the game before it makes its context. With `multisampled` the early context cannot be
 * used (its buffer is single-sampled for good): it is given back and a fresh canvas, the same
 * element otherwise, takes the old one's place before anything listens to it.
 */
Module['orbiskDropEarlyContext'] = function (multisampled) {
  const early = Module['orbiskEarlyContext'];
  Module['orbiskEarlyContext'] = null;
  if (!early || !multisampled) return;
  const old = Module['canvas'];
  const fresh = old.cloneNode(false);
  old.parentNode.replaceChild(fresh, old);
  Module['canvas'] = fresh;
  const lose = early.getExtension('WEBGL_lose_context');
  if (lose) lose.loseContext();
};
