#pragma once
// Handles to nodes and components that read as "none" once their target is gone.
#include <cstdint>

namespace tw {

class Node;
class World;
class Component;

class NodeRef {
public:
    NodeRef() = default;
    NodeRef(Node* node);  // NOLINT: a raw node converts implicitly
    Node* get() const;
    Node* operator->() const { return get(); }
    Node& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const NodeRef& o) const { return world_ == o.world_ && slot_ == o.slot_ && gen_ == o.gen_; }
    bool isNull() const { return world_ == nullptr; }  // never pointed anywhere (unlike a destroyed target)

private:
    World* world_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

// Untyped component handle; Ref<T> adds the type.
class ComponentRef {
public:
    ComponentRef() = default;
    ComponentRef(Component* c);  // NOLINT
    Component* get() const;
    explicit operator bool() const { return get() != nullptr; }
    NodeRef node() const { return node_; }
    bool operator==(const ComponentRef& o) const { return node_ == o.node_ && id_ == o.id_; }

private:
    NodeRef node_;
    uint64_t id_ = 0;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(T* c) : ref_(c) {}  // NOLINT
    T* get() const { return static_cast<T*>(ref_.get()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    NodeRef node() const { return ref_.node(); }
    const ComponentRef& untyped() const { return ref_; }
    bool operator==(const Ref& o) const { return ref_ == o.ref_; }

private:
    ComponentRef ref_;
};

}  // namespace tw
