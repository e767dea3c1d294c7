#pragma once
// A scene object: a name, an active flag, a layer, a transform and components.

#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Transform;
class World;

/// Made only by World::createObject and owned by the world, which frees it at the end of the frame
/// it is removed in; game code keeps Ref<SceneObject>, never the pointer across frames.
class SceneObject final : public Entity {
  public:
    /// Frees the components; no hooks run here (the world ran them on removal).
    ~SceneObject() override;

    /// @return the name (not unique; lookups by name take the first match)
    const std::string& name() const { return name_; }
    /// Rename; any text is allowed.
    void setName(std::string name) { name_ = std::move(name); }

    // activation

    /// @return the own active flag, whatever the parents' flags
    bool activeSelf() const { return activeSelf_; }
    /// @return true when this object and all its ancestors are active (false once removed); a flag
    ///         kept up to date on every change of an active flag or a parent
    bool activeInHierarchy() const { return activeChain_ && !isDestroyed(); }
    /// Switch the own active flag, running creation, enable and disable hooks as the hierarchy changes
    /// (deactivation also stops the routines of its components). Ignored once removed.
    void setActive(bool active);

    /// @return the layer, 0..31: the physics layer of the colliders on this object
    int layer() const { return layer_; }
    /// @return true once a component whose class has visibility hooks was attached to this object
    ///         (it stays true; the headless render pass tests only such objects' renderers)
    bool hasVisibilityListener() const { return visibilityListener_; }
    /// Set the layer (0..31; other values are clamped with an error).
    void setLayer(int layer);

    /// @return the transform, which every object has
    Transform& transform() const { return *transform_; }
    /// @return the id of the scene this object belongs to (kSurvivingScene when marked to survive
    ///         loads); a child created under a parent takes the parent's
    int scene() const { return scene_; }
    /// The scene() of objects that survive scene loads (World::dontDestroyOnLoad).
    static constexpr int kSurvivingScene = -1;

    // components (lookups skip removed components; "first" means in the order they were added)

    /// Add a component of type T built from args; its creation and enable hooks run at once when the
    /// object is active (unless the world suspended hooks). @return the new component, owned by the object
    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        c->setClass(classIdOf<T>(), hooksOverriddenBy<T>());
        attach(std::move(c));
        return ref;
    }
    /// Add an already constructed component (used by the loader), taking ownership; hooks as addComponent.
    /// @return the component
    Component& attach(std::unique_ptr<Component> component);
    /// @return the first live component of type T on this object, or null
    template <class T> T* getComponent() const {
        for (const auto& c : components_)
            if (!c->isDestroyed())
                if (auto* t = componentAs<T>(c.get())) return t;
        return nullptr;
    }
    /// @return every live component of type T on this object, in order
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (!c->isDestroyed())
                if (auto* t = componentAs<T>(c.get())) out.push_back(t);
        return out;
    }
    /// @return the first T on this object or its descendants (depth first; inactive ones only if asked)
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        forEachInHierarchy([&](SceneObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return true;
            found = o.getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    /// @return every T on this object and its descendants, depth first (inactive ones only if asked)
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachInHierarchy([&](SceneObject& o) {
            if (includeInactive || o.activeInHierarchy())
                for (T* t : o.getComponents<T>())
                    out.push_back(t);
            return true;
        });
        return out;
    }
    /// @return the first T on this object or its ancestors, nearest first (active or not), or null
    template <class T> T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parentObject())
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    /// @return every component, the transform first, removed ones included until the end of their frame
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Visit this object and its descendants depth first, children in order; the visitor returns false
    /// to stop.
    void forEachInHierarchy(const std::function<bool(SceneObject&)>& visit) const;
    /// @return the parent's object, or null at the root
    SceneObject* parentObject() const;
    /// @return the world that made and owns this object
    World& world() const { return *world_; }

  private:
    friend class World;
    friend class Transform;
    SceneObject() = default;
    /// Work out activeInHierarchy again for this object and its descendants (after a change of an
    /// active flag or a parent).
    void refreshActiveChain();

    std::string name_;
    bool activeSelf_ = true;
    bool activeChain_ = true; ///< this object's and every ancestor's active flags are set
    int layer_ = 0;
    int scene_ = 0;
    bool visibilityListener_ = false;
    Transform* transform_ = nullptr;
    World* world_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

} // namespace engine

namespace engine {
template <class T> T* Component::getComponent() const {
    return object_->getComponent<T>();
}
template <class T> T* Component::getComponentInChildren(bool includeInactive) const {
    return object_->getComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::getComponentInParent() const {
    return object_->getComponentInParent<T>();
}
inline Transform& Component::transform() const {
    return object_->transform();
}
} // namespace engine
