// Opening the two stores on arbitrary files: the stores open (in memory when the file is no store),
// list what they read, write, and close; nothing escapes and nothing stored is deleted.
#include "FuzzSupport.h"
#include "engine/store/SaveStore.h"
#include "engine/store/Stores.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path dir = fuzz::scratch() / "data";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    fuzz::writeFile(dir / "save.db", data, size);
    fuzz::writeFile(dir / "preferences.db", data, size);
    engine::Stores::open(dir);
    for (engine::SaveStore* store : {&engine::Stores::saves(), &engine::Stores::preferences()}) {
        (void)store->entries();
        (void)store->toJson().dump();
        (void)store->load("CompletedLevel_1", 0);
        (void)store->load("Zemra::DataContainer<float>", 0.0f);
        store->save("RecentLevel", 2);
        store->deleteKey("RecentLevel");
    }
    engine::Stores::close();
    return 0;
}
