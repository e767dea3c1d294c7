#pragma once
// Builds objects from scene and template JSON (internal to the scene module).

#include "engine/core/Reflect.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class World;
class Transform;
class Template;

/// One load: objects are created with hooks suspended, references resolved once all exist, then the
/// creation hooks run in order. An error in the file removes the top-level objects it created (see
/// finish). Needs a running World (InvalidOperationError otherwise); hooks stay suspended for the
/// reader's whole life. Ids and references are scoped per file: a template's ids are its own.
class SceneReader : public ReadContext {
  public:
    /// The entries of one object, instance, override or component entry by key (SceneReader.cpp).
    struct Entries;

    /// Most objects one load creates (a level holds about a hundred), so that templates that hold
    /// each other many times cannot make memory grow without bound.
    static constexpr int kMaxObjects = 50000;
    /// Most template instances one load reads.
    static constexpr int kMaxInstances = 10000;

    /// Start a load into this world; file names the source in error messages. Holds the world's
    /// hooks back until runHooks or the reader's end.
    SceneReader(World& world, std::string file);
    /// Resumes the world's hooks.
    ~SceneReader() override;

    /// Read a scene file's {"objects": [...]} into the world, collecting errors rather than stopping;
    /// the objects remember their entries in it. @return true when no error was found so far
    bool readScene(const std::shared_ptr<const Json>& json);
    /// Read a template's root under parent (null: at the top), collecting errors.
    /// @return the root, or null when it could not be made (the errors say why)
    SceneObject* readTemplate(const Template& tmpl, Transform* parent);
    /// Resolve the references read so far. On any error, removes every created object that has no
    /// parent. @return true when all is well
    bool finish();
    /// Run the creation hooks of everything created, in creation order (after finish()).
    void runHooks();
    /// Remove everything created without running any hook (a check that keeps nothing).
    void discard();

    /// @return every error found, each as "file: place: message"
    const std::vector<std::string>& errors() const { return errors_; }
    /// @return the objects created, in creation order (empty after a failed finish)
    const std::vector<SceneObject*>& created() const { return created_; }

    // ReadContext (used by the codecs of the fields read)

    /// Queue a reference {"ref": "id"} or {"ref": "id/child/path"} to resolve in finish().
    void resolveObject(const Json& spec, std::function<std::string(SceneObject*)> assign) override;
    /// @return the settings asset, loaded once per process. @throws FieldError with the reason
    std::shared_ptr<void> settingsAsset(const std::string& name, std::type_index type) override;
    /// @return the template, parsed once per process. @throws FieldError with the reason
    std::shared_ptr<const Template> templateAsset(const std::string& name) override;
    /// @return the file inside the assets folder for this name. @throws FieldError for unsafe names
    std::string assetPath(const std::string& name) override;
    /// Record an error at the current place; reading goes on.
    void error(const std::string& message) override;

  private:
    using Scope = std::map<std::string, SceneObject*>;
    struct Fixup {
        std::shared_ptr<Scope> scope;
        std::string file;
        std::string place;
        std::string ref;
        std::function<std::string(SceneObject*)> assign;
    };

    SceneObject* readObject(const Json& spec, Transform* parent);
    SceneObject* readInstance(const Json& spec, Transform* parent);
    void readObjectBody(SceneObject& object, const Entries& entries, bool isInstanceOverride);
    /// Read the "children" of an object or instance entry (null: it has none) under parent.
    void readChildren(const Json* children, SceneObject& parent);
    void readComponents(SceneObject& object, const Json& list, bool overrideExisting);
    void readPose(SceneObject& object, const Entries& entries);

    World& world_;
    std::string file_;
    std::shared_ptr<const Json> document_; ///< the file being read, kept by the objects' source records
    std::shared_ptr<Scope> scope_;
    std::vector<Fixup> fixups_;
    std::vector<std::string> errors_;
    std::vector<SceneObject*> created_;
    std::vector<std::string> templates_; ///< the templates being read, outermost first
    int depth_ = 0;
    int objects_ = 0;
    int instances_ = 0;
};

} // namespace engine
