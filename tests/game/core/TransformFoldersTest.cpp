/*
 * Checks how TransformFolders picks the transform for a named folder: an active object of that
 * name is used as it is, otherwise one is created with a suffix and found again by later calls.
 */
#include "CoreFixture.h"

#include "engine/core/Transform.h"
#include "game/core/TransformFolders.h"

#include <algorithm>

using namespace Zemra;

using TransformFoldersTest = CoreFixture;

namespace {
long CountNamed(const engine::World& world, const std::string& name) {
    const auto objects = world.objects();
    return std::count_if(objects.begin(), objects.end(), [&](auto* o) { return o->name() == name; });
}
} // namespace

TEST_F(TransformFoldersTest, MissingFolderIsCreatedOnceAndFoundAfterwards) {
    engine::Transform& folder = TransformFolders::Get("Projectiles");
    EXPECT_EQ(folder.gameObject().name(), "Projectiles [created at runtime]");
    EXPECT_EQ(&TransformFolders::Get("Projectiles"), &folder);
    EXPECT_EQ(&TransformFolders::Projectiles(), &folder);
    EXPECT_EQ(CountNamed(world, "Projectiles [created at runtime]"), 1);
}

TEST_F(TransformFoldersTest, PlacedObjectIsUsedOnlyWhileActive) {
    for (bool active : {true, false}) {
        SCOPED_TRACE(active ? "active" : "inactive");
        // A new world for each case, so a folder used in one cannot answer for the other. The call
        // below takes no world and has to look in this one, not in the fixture's.
        engine::World caseWorld;
        engine::SceneObject& placed = caseWorld.createObject("Projectiles");
        placed.setActive(active);
        engine::Transform& folder = TransformFolders::Projectiles();
        if (active) {
            EXPECT_EQ(&folder, &placed.transform());
            EXPECT_EQ(caseWorld.objects().size(), 1u);
        } else {
            EXPECT_EQ(folder.gameObject().name(), "Projectiles [created at runtime]");
        }
    }
}
