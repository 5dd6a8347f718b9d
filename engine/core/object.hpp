#pragma once
// Object is the base of everything that lives in a scene (game objects and components). Each object
// owns a slot in one registry; a Ref<T> is a weak, generation-checked handle to it that reads empty
// from the moment the object's teardown begins, so nothing kept across frames can dangle.
//
// Copies: while Instantiate copies an object tree, every Ref that is copied, assigned or made from a
// pointer is recorded; when the tree is complete, the recorded Refs that point at originals inside
// the tree are re-pointed to their copies. Components therefore re-point their internal handles with
// the default copy constructor. A moved Ref is recorded only when the Ref it came from was: a Ref
// kept elsewhere that merely moves during the copy (a registry growing in a copy constructor) keeps
// aiming at the original. Main thread only.
#include <cstdint>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace engine {

class Object {
public:
    Object();
    Object(const Object& other);  // a copy is a new object with its own slot
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    // Unique per object for the life of the process; never reused.
    std::uint64_t GetInstanceID() const { return instanceId_; }
    // False from the start of the teardown.
    bool IsAlive() const;

protected:
    // Makes every Ref to this object read empty. Idempotent.
    void MarkDead();

private:
    friend class RefBase;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
    std::uint64_t instanceId_ = 0;
};

// Untyped part of Ref<T>.
class RefBase {
public:
    RefBase() = default;
    explicit RefBase(const Object* object) { Set(object); }
    RefBase(const RefBase& other);
    RefBase(RefBase&& other) noexcept;
    RefBase& operator=(const RefBase& other);
    RefBase& operator=(RefBase&& other) noexcept;
    ~RefBase();

    Object* GetObject() const;
    explicit operator bool() const { return GetObject() != nullptr; }
    void Reset() { object_ = nullptr; slot_ = 0; generation_ = 0; }
    // Equal when both point at the same object, or both are empty/dead.
    bool SameAs(const RefBase& other) const { return GetObject() == other.GetObject(); }

protected:
    void Set(const Object* object);

private:
    friend class CopyScope;
    void Record();
    // A move carries over whether the source was recorded.
    void RecordLike(const RefBase& source);
    Object* object_ = nullptr;
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

template <class T>
class Ref : public RefBase {
    static_assert(!std::is_pointer_v<T>);

public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : RefBase(static_cast<const Object*>(object)) {}
    Ref(T& object) : RefBase(static_cast<const Object*>(&object)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : RefBase(static_cast<const Object*>(static_cast<T*>(other.get()))) {}

    T* get() const { return static_cast<T*>(GetObject()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    Ref& operator=(T* object) {
        Set(static_cast<const Object*>(object));
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Reset();
        return *this;
    }
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
};

// Active while Instantiate copies a tree: records the Refs made during the copy and re-points those
// aimed at a copied original. Scopes nest; the outermost one does the re-pointing.
class CopyScope {
public:
    CopyScope();
    ~CopyScope();
    CopyScope(const CopyScope&) = delete;
    CopyScope& operator=(const CopyScope&) = delete;

    void MapCopy(const Object* original, Object* copy);
    // Re-points every recorded Ref that targets an original. Called once the whole tree exists.
    void Repoint();
    static bool Active();

private:
    friend class RefBase;
    static void Record(RefBase* ref);
    static void Forget(RefBase* ref);
    static bool Recorded(const RefBase* ref);
    CopyScope* previous_;
    std::unordered_set<RefBase*> refs_;
    std::unordered_map<const Object*, Object*> copies_;
};

}  // namespace engine
