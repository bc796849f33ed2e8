// The documents folder in the browser is in memory until IndexedDB has it (IDBFS, mounted
// by documents.js before the game starts). A save is kept by the page first, where a
// closed tab cannot lose it, and the folder is then copied to IndexedDB in the background.
#pragma once
#include <string>

namespace fg {

// Keeps the text of the named document where it outlives the tab, before the document is
// replaced: empty once kept, otherwise the browser's reason for refusing.
std::string keep_document(const std::string& file_name, const std::string& text);

// Starts copying the folder to IndexedDB.
void persist_documents();

} // namespace fg
