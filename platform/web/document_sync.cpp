#include "platform/web/document_sync.hpp"

#include <emscripten/emscripten.h>

namespace fg {

void persist_documents()
{
    EM_ASM({ if (Module.persistDocuments) Module.persistDocuments(); });
}

} // namespace fg
