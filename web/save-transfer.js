// Runs inside the game's module: how the page hands the player a save code
// and takes one back. The game calls these from its settings' "Export save"
// and "Import save" buttons (app/WebMain.cpp):
//
//   export: the code goes to the clipboard (where the browser allows it) and
//   downloads as orbisk-save.txt, a Blob holding the same text;
//   import: an overlay takes a paste or a picked file, and hands its text to
//   the game, which checks it whole and asks "Replace this game?" in its own
//   settings before anything is replaced.
//
// Names the page, its tests or the game share with this file are quoted keys
// (the closure compiler shortens every other name).

/** Hands `code` to the player: clipboard and download. Answers how it went: 0 downloaded, 1 copied and
 * downloaded, 2 copied only, 3 neither. */
Module['orbiskExportSave'] = function (code) {
  let copied = false;
  try {
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(code).catch(function () { /* the download still has it */ });
      copied = true;
    }
  } catch (e) {
    // no clipboard here: the download carries the code
  }
  try {
    const url = URL.createObjectURL(new Blob([code + '\n'], { type: 'text/plain' }));
    const link = document.createElement('a');
    link.href = url;
    link['download'] = 'orbisk-save.txt';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  } catch (e) {
    console.warn('orbisk: the save code could not be downloaded', e);
    return copied ? 2 : 3;
  }
  return copied ? 1 : 0;
};

/** Asks for a save code to import: paste or file. Its text goes to the game, which checks it. */
Module['orbiskAskForSave'] = function () {
  // The game copies the text out (orbisk_js_take_offered_save) while it reads it.
  const offer = function (text) {
    Module['orbiskOfferedSave'] = text;
    Module['_orbisk_web_offer_save'](Module['orbiskApp'], new TextEncoder().encode(text).length);
    Module['orbiskOfferedSave'] = null;
  };
  const old = document.getElementById('import-save');
  if (old) old.remove();
  const overlay = document.createElement('div');
  overlay.id = 'import-save';
  overlay.innerHTML =
    '<div class="card"><div class="title">Import save</div>' +
    '<textarea id="import-save-code" placeholder="Paste a save code (ORBISK1:...)"></textarea>' +
    '<label class="file">or pick a file<input id="import-save-file" type="file" accept=".txt,text/plain"></label>' +
    '<div class="buttons"><button id="import-save-cancel">Cancel</button>' +
    '<button id="import-save-ok">Import</button></div></div>';
  document.body.appendChild(overlay);
  const close = function () { overlay.remove(); };
  const take = function (text) { close(); offer(String(text)); };
  document.getElementById('import-save-cancel').onclick = close;
  document.getElementById('import-save-ok').onclick = function () {
    take(document.getElementById('import-save-code').value);
  };
  document.getElementById('import-save-file').onchange = function (event) {
    const file = event.target.files && event.target.files[0];
    if (!file) return;
    const reader = new FileReader();
    reader.onload = function () { take(reader.result); };
    reader.onerror = function () { take(''); };
    reader.readAsText(file);
  };
  document.getElementById('import-save-code').focus();
};
