// The documents folder in the browser lives in IndexedDB (IDBFS, mounted by page.js
// before the game starts). A save is written to memory first; this copies the folder to
// IndexedDB, one copy at a time, with another at the end when saves came meanwhile.
#pragma once

namespace fg {

void persist_documents();

} // namespace fg
