#pragma once
// Builds objects from scene and template JSON (internal to the scene module).

#include "engine/core/Reflect.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;
class Transform;
class Template;

/// One load: objects are created with hooks suspended, references resolved once all exist, then the
/// creation hooks run in order. Any error undoes the whole load.
class SceneReader : public ReadContext {
  public:
    /// Most objects one load creates (a level holds about a hundred), so that templates that hold
    /// each other many times cannot make memory grow without bound.
    static constexpr int kMaxObjects = 50000;
    /// Most template instances one load reads.
    static constexpr int kMaxInstances = 10000;

    explicit SceneReader(std::string file);
    ~SceneReader() override;

    /// Read a scene file's {"objects": [...]} into the world.
    bool readScene(const Json& json);
    /// Read a template's root under parent. @return the root or null
    SceneObject* readTemplate(const Template& tmpl, Transform* parent);
    /// Resolve references; on errors remove everything created. @return true when all is well
    bool finish();
    /// Run the creation hooks of everything created (after finish()).
    void runHooks();
    /// Remove everything created without running any hook (a check that keeps nothing).
    void discard();

    const std::vector<std::string>& errors() const { return errors_; }
    const std::vector<SceneObject*>& created() const { return created_; }

    // ReadContext
    void resolveObject(const Json& spec, std::function<std::string(SceneObject*)> assign) override;
    std::shared_ptr<void> settingsAsset(const std::string& name, std::type_index type) override;
    std::shared_ptr<const Template> templateAsset(const std::string& name) override;
    std::string assetPath(const std::string& name) override;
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
    void readObjectBody(SceneObject& object, const Json& spec, bool isInstanceOverride);
    /// Read the "children" of an object or instance entry under parent.
    void readChildren(const Json& spec, SceneObject& parent);
    void readComponents(SceneObject& object, const Json& list, bool overrideExisting);
    void readPose(SceneObject& object, const Json& spec);

    std::string file_;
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
