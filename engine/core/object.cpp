/*
 * Gives each object a registry slot and resolves weak handles by comparing their stored generation
 * with the slot's. Construction claims a slot, MarkDead empties it and raises its generation, and
 * destruction returns it for reuse. While a CopyScope is active, handles also report their own
 * addresses to it, so that Repoint can later aim them at the copied objects. The registry and the
 * current scope are unsynchronized globals.
 */
#include "engine/core/object.hpp"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so a default Ref reads empty
    std::vector<std::uint32_t> free;
    std::uint64_t nextInstanceId = 1;
};

Registry& Slots() {
    static Registry registry;
    return registry;
}

CopyScope* gCopyScope = nullptr;

}  // namespace

Object::Object() {
    Registry& r = Slots();
    if (!r.free.empty()) {
        slot_ = r.free.back();
        r.free.pop_back();
    } else {
        slot_ = static_cast<std::uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[slot_].object = this;
    // A reused slot keeps its raised generation. If an object in a slot at generation 1 dies, the
    // next one there gets 2, and an old handle holding 1 reads empty.
    generation_ = r.slots[slot_].generation;
    instanceId_ = r.nextInstanceId++;
}

// Copies no identity: delegating to the default constructor gives the copy its own slot and
// instance ID.
Object::Object(const Object&) : Object() {}

Object::~Object() {
    // Does nothing if teardown already called it. The slot is freed here and not in MarkDead,
    // which may run repeatedly, because a slot listed twice would be given to two objects.
    MarkDead();
    Slots().free.push_back(slot_);
}

bool Object::IsAlive() const {
    const Slot& slot = Slots().slots[slot_];
    return slot.object == this && slot.generation == generation_;
}

void Object::MarkDead() {
    Slot& slot = Slots().slots[slot_];
    if (slot.object == this && slot.generation == generation_) {
        slot.object = nullptr;
        ++slot.generation;
    }
}

RefBase::RefBase(const RefBase& other)
    : object_(other.object_), slot_(other.slot_), generation_(other.generation_) {
    Record();
}

RefBase::RefBase(RefBase&& other) noexcept
    : object_(other.object_), slot_(other.slot_), generation_(other.generation_) {
    RecordLike(other);
}

RefBase& RefBase::operator=(const RefBase& other) {
    object_ = other.object_;
    slot_ = other.slot_;
    generation_ = other.generation_;
    Record();
    return *this;
}

RefBase& RefBase::operator=(RefBase&& other) noexcept {
    object_ = other.object_;
    slot_ = other.slot_;
    generation_ = other.generation_;
    RecordLike(other);
    return *this;
}

RefBase::~RefBase() {
    // A temporary handle that dies during the copy must leave the set, or Repoint would follow a
    // dangling pointer.
    if (gCopyScope) CopyScope::Forget(this);
}

void RefBase::Record() {
    if (gCopyScope) CopyScope::Record(this);
}

void RefBase::RecordLike(const RefBase& source) {
    if (!gCopyScope) return;
    if (CopyScope::Recorded(&source)) {
        CopyScope::Record(this);
    } else {
        // Matters for move assignment: a destination recorded earlier now holds an unrecorded
        // handle's target, which must not be re-pointed.
        CopyScope::Forget(this);
    }
}

Object* RefBase::GetObject() const {
    if (!object_) return nullptr;
    const Slot& slot = Slots().slots[slot_];
    // The stored address is compared but not dereferenced, so this works even after the object's
    // memory is gone.
    return slot.generation == generation_ && slot.object == object_ ? object_ : nullptr;
}

void RefBase::Set(const Object* object) {
    // IsAlive reads the object, so a non-null pointer must still refer to existing memory. An
    // object already marked dead yields an empty handle.
    if (object && object->IsAlive()) {
        object_ = const_cast<Object*>(object);
        slot_ = object->slot_;
        generation_ = object->generation_;
    } else {
        Reset();
    }
    Record();
}

CopyScope::CopyScope() : previous_(gCopyScope) { gCopyScope = this; }

// Scopes must end in the reverse order of their creation, or the restored pointer would name the
// wrong one.
CopyScope::~CopyScope() { gCopyScope = previous_; }

bool CopyScope::Active() { return gCopyScope != nullptr; }

void CopyScope::MapCopy(const Object* original, Object* copy) { copies_[original] = copy; }

void CopyScope::Record(RefBase* ref) { gCopyScope->refs_.insert(ref); }

void CopyScope::Forget(RefBase* ref) { gCopyScope->refs_.erase(ref); }

bool CopyScope::Recorded(const RefBase* ref) { return gCopyScope->refs_.count(const_cast<RefBase*>(ref)) != 0; }

void CopyScope::Repoint() {
    // Re-pointing assigns Refs; stop recording while doing it.
    CopyScope* self = gCopyScope;
    gCopyScope = nullptr;
    for (RefBase* ref : refs_) {
        // Handles that are empty, dead or aimed outside the copied tree are left as they are.
        Object* target = ref->GetObject();
        if (!target) continue;
        auto it = copies_.find(target);
        if (it != copies_.end()) ref->Set(it->second);
    }
    refs_.clear();
    gCopyScope = self;
}

}  // namespace engine
