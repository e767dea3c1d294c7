// The OBJ reader on arbitrary bytes: a mesh or a RenderError, whose message is valid text.
#include "FuzzSupport.h"
#include "engine/log/Utf8.h"
#include "engine/render/ObjLoader.h"
#include "engine/render/RenderError.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::scratch();
    try {
        engine::MeshData mesh = engine::parseObj(fuzz::text(data, size), "fuzz.obj");
        for (std::uint32_t i : mesh.indices)
            if (i >= mesh.vertices.size()) std::abort();
    } catch (const engine::RenderError& e) {
        if (engine::Utf8::valid(e.what()) != e.what()) std::abort();
    }
    return 0;
}
