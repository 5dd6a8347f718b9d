/*
 * Plays clips on numbered tracks and turns the result into bone matrices, textured quads and draw
 * calls. SetAnimation and AddAnimation fill a track; the frame step then runs Advance, which moves
 * the current entries, fires events and hands over to queued entries. Pose rebuilds `pose_` and
 * `world_` from the setup bones, and SlotQuads, GetBonePose, bounds and Render work from those
 * matrices, so a changed trackTime shows only after the next Pose. Event handlers can call back
 * into the class, which is why tracks are looked up again by index after an event.
 */
#include "engine/render/animation/skeleton_animation.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/math/mathf.hpp"
#include "engine/render/animation/animation_system.hpp"
#include "engine/render/render_device.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/texture2d.hpp"

namespace engine {
namespace {

// The cast holds because OnActivate registers this function together with a SkeletonAnimation.
void StepSkeleton(Component& c) { static_cast<SkeletonAnimation&>(c).FrameUpdate(); }

// Limits two things: the onComplete calls of one Completions call, and the queue handovers of one
// track in one Advance. A huge time step or a chain of zero-length entries therefore cannot loop
// without end.
constexpr long kMaxPassesPerStep = 64;

float Distance(Vector2 a, Vector2 b) { return std::hypot(b.x - a.x, b.y - a.y); }

}  // namespace

// The product applies `o` first and this matrix second, so a bone's matrix is parent * local and
// never the reverse.
SkeletonAnimation::Affine SkeletonAnimation::Affine::operator*(const Affine& o) const {
    Affine r;
    r.a = a * o.a + b * o.c;
    r.b = a * o.b + b * o.d;
    r.c = c * o.a + d * o.c;
    r.d = c * o.b + d * o.d;
    r.tx = a * o.tx + b * o.ty + tx;
    r.ty = c * o.tx + d * o.ty + ty;
    return r;
}

// Scales first, then rotates, then translates. With 90 degrees, unit scale and t = (5, 0), the
// point (1, 0) turns to (0, 1) and lands at (5, 1).
SkeletonAnimation::Affine SkeletonAnimation::Affine::Trs(Vector2 t, float degrees, Vector2 s) {
    const float r = degrees * Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    Affine m;
    m.a = cs * s.x;
    m.b = -sn * s.y;
    m.c = sn * s.x;
    m.d = cs * s.y;
    m.tx = t.x;
    m.ty = t.y;
    return m;
}

// --- set-up ---

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    // Entries point into the old data's clips; they go with it, without events.
    tracks_.clear();
    // Null is accepted: Pose then leaves both bone arrays empty, so bone lookups fail and there
    // are no quads to draw.
    data_ = std::move(data);
    Pose();
}

// Checks everything before a track is touched, so a failed call leaves what is playing unchanged.
// The entry keeps a raw pointer to the clip inside `data_`, which is why SetSkeletonData drops all
// entries.
std::shared_ptr<TrackEntry> SkeletonAnimation::MakeEntry(int track, const std::string& name, bool loop) {
    if (!data_) {
        Log::Error("SkeletonAnimation on \"" + gameObject().name + "\": no skeleton data to play \"" + name + "\"");
        return nullptr;
    }
    if (track < 0) {
        Log::Error("SkeletonAnimation on \"" + gameObject().name + "\": track " + std::to_string(track) + " is not a track");
        return nullptr;
    }
    const SkeletonClip* clip = data_->FindAnimation(name);
    if (!clip) {
        Log::Error("SkeletonAnimation on \"" + gameObject().name + "\": skeleton \"" + data_->name +
                   "\" has no animation \"" + name + "\"");
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>();
    entry->trackIndex = track;
    entry->animationName = name;
    entry->animation = clip;
    entry->loop = loop;
    return entry;
}

// Growing `tracks_` can move its elements, so a returned pointer must not be used after an event
// has fired; a handler may have started a higher track.
SkeletonAnimation::Track* SkeletonAnimation::TrackAt(int index, bool create) {
    if (index < 0) return nullptr;
    if (static_cast<std::size_t>(index) >= tracks_.size()) {
        if (!create) return nullptr;
        tracks_.resize(static_cast<std::size_t>(index) + 1);
    }
    return &tracks_[static_cast<std::size_t>(index)];
}

// The track is fully set before onStart fires and is not touched afterwards, since a handler may
// resize `tracks_`. An entry with a positive delay becomes current but stays unstarted: Pose
// ignores it and Advance counts the delay down.
void SkeletonAnimation::Begin(Track& track, std::shared_ptr<TrackEntry> entry) {
    track.current = entry;
    track.started = entry->delay <= 0.f;
    if (track.started) {
        entry->delay = 0.f;
        onStart.Invoke(*entry);
    }
}

std::shared_ptr<TrackEntry> SkeletonAnimation::SetAnimation(int track, const std::string& name, bool loop) {
    auto entry = MakeEntry(track, name, loop);
    if (!entry) return nullptr;
    Track* t = TrackAt(track, true);
    std::shared_ptr<TrackEntry> old = t->current;
    const bool oldStarted = t->started;
    t->queue.clear();
    // Cleared before onEnd, so a handler asking for the current entry gets null rather than the
    // one that is ending. An entry still waiting out its delay never had onStart and so gets no
    // onEnd.
    t->current = nullptr;
    if (old && oldStarted) onEnd.Invoke(*old);
    // A handler may have played something on this track meanwhile; this call still wins.
    t = TrackAt(track, true);
    t->queue.clear();
    Begin(*t, entry);
    // Poses at once, so the new clip's first pose is there before the next frame step.
    Pose();
    return entry;
}

std::shared_ptr<TrackEntry> SkeletonAnimation::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    auto entry = MakeEntry(track, name, loop);
    if (!entry) return nullptr;
    // A NaN or infinite delay becomes 0, which on an occupied track means after one pass of the
    // entry before.
    if (!std::isfinite(delay)) delay = 0.f;
    Track* t = TrackAt(track, true);
    if (!t->current) {
        entry->delay = std::max(delay, 0.f);
        Begin(*t, entry);
        return entry;
    }
    const bool afterCurrent = t->queue.empty();
    const TrackEntry& last = afterCurrent ? *t->current : *t->queue.back();
    if (delay <= 0.f) {
        const float pass = last.duration();
        // Delays are compared with the preceding entry's trackTime, so a loop already running
        // needs the end of its present pass. With a pass of 2 s and trackTime 5, the delay is 2 *
        // (1 + 2) = 6; a requested delay of -0.5 makes it 5.5.
        if (afterCurrent && t->started && last.loop && pass > 0.f) {
            delay += pass * (1.f + std::floor(last.trackTime / pass));
        } else if (afterCurrent && t->started) {
            // A one-shot that already finished is past its pass, so its trackTime is used. With a
            // pass of 1 s and trackTime 3, the new entry starts at 3 and does not inherit two
            // seconds of leftover time.
            delay += std::max(pass, last.trackTime);
        } else {
            delay += pass;
        }
        delay = std::max(delay, 0.f);
    }
    entry->delay = delay;
    t->queue.push_back(entry);
    return entry;
}

// Also returns an entry that is still waiting out its delay; null means the track is empty or does
// not exist.
std::shared_ptr<TrackEntry> SkeletonAnimation::GetCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(track)].current;
}

void SkeletonAnimation::ClearTrack(int track) {
    Track* t = TrackAt(track, false);
    if (!t || !t->current) return;
    std::shared_ptr<TrackEntry> old = t->current;
    const bool started = t->started;
    t->current = nullptr;
    t->queue.clear();
    if (started) onEnd.Invoke(*old);
    Pose();
}

void SkeletonAnimation::ClearTracks() {
    // The size is read again on each round because an onEnd handler may add tracks.
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) ClearTrack(i);
}

// --- time ---

void SkeletonAnimation::FrameUpdate() { Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

bool SkeletonAnimation::Completions(int trackIndex, const std::shared_ptr<TrackEntry>& entry, float from, float to) {
    if (to <= from) return true;
    const float pass = entry->duration();
    long count = 0;
    if (pass <= 0.f) {
        count = from <= 0.f ? 1 : 0;
    } else if (entry->loop) {
        count = static_cast<long>(std::floor(to / pass)) - static_cast<long>(std::floor(from / pass));
        count = std::clamp(count, 0L, kMaxPassesPerStep);
    } else {
        count = (from < pass && to >= pass) ? 1 : 0;
    }
    for (long i = 0; i < count; ++i) {
        onComplete.Invoke(*entry);
        // A handler that replaced or cleared the entry ends its remaining events, and the caller
        // must stop advancing it.
        if (GetCurrent(trackIndex) != entry) return false;
    }
    return true;
}

// The entry is held by shared_ptr through the step, so it outlives a handler that replaces it.
// Tracks that handlers add at higher indices are reached in the same call.
void SkeletonAnimation::Advance(float deltaSeconds) {
    if (!data_ || !std::isfinite(deltaSeconds)) return;
    const float delta = deltaSeconds * timeScale;
    Ref<SkeletonAnimation> self(this);
    for (int i = 0; i < static_cast<int>(tracks_.size()); ++i) {
        std::shared_ptr<TrackEntry> entry = GetCurrent(i);
        if (!entry) continue;
        float step = delta * entry->timeScale;
        if (!tracks_[static_cast<std::size_t>(i)].started) {
            // The first entry of an empty track waits out its delay.
            entry->delay -= step;
            if (entry->delay > 0.f) continue;
            // Time beyond the delay counts as play time: a delay of 0.1 with a step of 0.25 leaves
            // -0.15, so the entry advances by 0.15.
            step = -entry->delay;
            entry->delay = 0.f;
            tracks_[static_cast<std::size_t>(i)].started = true;
            onStart.Invoke(*entry);
            if (!self) return;
            if (GetCurrent(i) != entry) continue;
        }
        const float from = entry->trackTime;
        entry->trackTime += step;
        if (!Completions(i, entry, from, entry->trackTime) || !self) continue;

        // Queued entries whose start the current one has reached, leftover time carried over.
        for (int guard = 0; guard < kMaxPassesPerStep; ++guard) {
            // Fetched anew on each round, since handlers called in the previous one may have
            // resized `tracks_`.
            Track& t = tracks_[static_cast<std::size_t>(i)];
            if (t.queue.empty() || entry->trackTime < t.queue.front()->delay) break;
            std::shared_ptr<TrackEntry> next = t.queue.front();
            t.queue.pop_front();
            // The overshoot is in the old entry's time and is rescaled to the new one's. With
            // trackTime 1.3, delay 1.0 and time scales 1 and 2, the next entry begins at 0.3 * 2 =
            // 0.6. An old scale of 0 would divide by zero, so the overshoot is then passed on
            // unscaled.
            const float leftover = (entry->trackTime - next->delay) * (entry->timeScale != 0.f ? next->timeScale / entry->timeScale : 1.f);
            next->delay = 0.f;
            // The next entry is already current when onEnd fires for the old one, so a handler
            // that plays something else is noticed by the comparison below.
            t.current = next;
            t.started = true;
            onEnd.Invoke(*entry);
            if (!self || GetCurrent(i) != next) break;
            onStart.Invoke(*next);
            if (!self || GetCurrent(i) != next) break;
            next->trackTime = leftover;
            entry = next;
            // The carried time may already cross the end of a short entry, and its own follower
            // may be due too, so the loop goes round again.
            if (!Completions(i, entry, 0.f, leftover) || !self) break;
        }
    }
    if (self) Pose();
}

// --- pose ---

void SkeletonAnimation::Pose() {
    pose_.clear();
    world_.clear();
    if (!data_) return;
    const std::vector<BoneData>& setup = data_->bones();
    pose_ = setup;
    for (std::size_t ti = 0; ti < tracks_.size(); ++ti) {
        const Track& track = tracks_[ti];
        if (!track.current || !track.started || !track.current->animation) continue;
        const TrackEntry& e = *track.current;
        const float pass = e.duration();
        float t = std::max(e.trackTime, 0.f);
        // A loop wraps, so exactly at the pass end it shows time 0 again; a one-shot is held at
        // its last pose.
        if (pass > 0.f) t = e.loop ? std::fmod(t, pass) : std::min(t, pass);
        for (const BoneTimeline& line : e.animation->timelines) {
            if (line.boneIndex < 0 || static_cast<std::size_t>(line.boneIndex) >= pose_.size()) continue;
            const BoneData& base = setup[static_cast<std::size_t>(line.boneIndex)];
            BoneData& bone = pose_[static_cast<std::size_t>(line.boneIndex)];
            const Vector2 v = line.ValueAt(t);
            switch (line.channel) {
                // Each channel starts from the setup value, not from what a lower track wrote. A
                // higher track therefore replaces that channel for the bone instead of adding to
                // it, and channels without a timeline keep what was there.
                case BoneChannel::Translate: bone.position = base.position + v; break;
                case BoneChannel::Rotate: bone.rotation = base.rotation + v.x; break;
                case BoneChannel::Scale: bone.scale = base.scale * v; break;
            }
        }
    }
    world_.resize(pose_.size());
    for (std::size_t i = 0; i < pose_.size(); ++i) {
        const BoneData& b = pose_[i];
        const Affine local = Affine::Trs(b.position, b.rotation, b.scale);
        // One forward pass is enough because AddBone gives a bone only a parent with a smaller
        // index, whose matrix is already done.
        world_[i] = b.parentIndex >= 0 ? world_[static_cast<std::size_t>(b.parentIndex)] * local : local;
    }
}

bool SkeletonAnimation::GetBonePose(const std::string& bone, BonePose& out) const {
    const int i = data_ ? data_->FindBone(bone) : -1;
    if (i < 0 || static_cast<std::size_t>(i) >= world_.size()) return false;
    const Affine& m = world_[static_cast<std::size_t>(i)];
    out.position = {m.tx, m.ty};
    // The first column is the bone's x axis, so its angle is the rotation. Scales are column
    // lengths and therefore never negative.
    out.rotation = std::atan2(m.c, m.a) * Mathf::Rad2Deg;
    out.scale = {std::hypot(m.a, m.c), std::hypot(m.b, m.d)};
    return true;
}

Vector3 SkeletonAnimation::BoneWorldPosition(const std::string& bone) const {
    BonePose pose;
    if (!GetBonePose(bone, pose)) return transform().position();
    return transform().TransformPoint({pose.position.x, pose.position.y, 0.f});
}

std::vector<SlotQuad> SkeletonAnimation::SlotQuads() const {
    std::vector<SlotQuad> out;
    if (!data_) return out;
    for (const SlotData& slot : data_->slots()) {
        if (!slot.sprite || !slot.sprite->texture()) continue;
        // The cast turns a negative index into a very large one, so this single test rejects both
        // ends.
        if (static_cast<std::size_t>(slot.boneIndex) >= world_.size()) continue;
        const Sprite& sprite = *slot.sprite;
        const Texture2D& texture = *sprite.texture();
        const Affine m = world_[static_cast<std::size_t>(slot.boneIndex)] * Affine::Trs(slot.offset, slot.rotation, slot.scale);
        const Vector2 size = sprite.size();
        // The pivot is a fraction of the size and lands on the slot's origin: size 2 by 4 with
        // pivot (0.5, 0.5) spans -1 to 1 and -2 to 2.
        const float x0 = -sprite.pivot().x * size.x, y0 = -sprite.pivot().y * size.y;
        const float x1 = x0 + size.x, y1 = y0 + size.y;
        const Rect rect = sprite.rect();
        // At least 1, so an empty texture cannot cause a division by zero. A rect starting at 32
        // and 64 wide in a texture of width 128 gives u from 0.25 to 0.75.
        const float tw = static_cast<float>(std::max(texture.width(), 1));
        const float th = static_cast<float>(std::max(texture.height(), 1));
        const float u0 = rect.xMin() / tw, v0 = rect.yMin() / th;
        const float u1 = u0 + rect.width / tw, v1 = v0 + rect.height / th;
        SlotQuad q;
        q.texture = &texture;
        q.corners = {m.Apply({x0, y0}), m.Apply({x1, y0}), m.Apply({x1, y1}), m.Apply({x0, y1})};
        q.uvs = {Vector2{u0, v0}, Vector2{u1, v0}, Vector2{u1, v1}, Vector2{u0, v1}};
        q.color = slot.color * color;
        q.pixelsPerUnit = sprite.pixelsPerUnit();
        out.push_back(q);
    }
    return out;
}

Bounds SkeletonAnimation::bounds() const {
    const Transform& t = transform();
    Bounds out(t.position(), Vector3::zero());
    bool first = true;
    for (const SlotQuad& q : SlotQuads()) {
        for (const Vector2& c : q.corners) {
            const Vector3 p = t.TransformPoint({c.x, c.y, 0.f});
            // The first corner replaces the starting box, so the object's own position does not
            // stretch the result. Without quads, a zero-sized box at that position remains.
            if (first) out = Bounds(p, Vector3::zero());
            else out.Encapsulate(p);
            first = false;
        }
    }
    return out;
}

void SkeletonAnimation::Render(const RenderContext& context) {
    const Transform& t = transform();
    for (const SlotQuad& q : SlotQuads()) {
        if (q.color.a <= 0.f) continue;
        QuadDraw draw;
        draw.texture = q.texture;
        for (std::size_t i = 0; i < 4; ++i)
            draw.corners[i] = context.ToScreen(t.TransformPoint({q.corners[i].x, q.corners[i].y, 0.f}));
        draw.uvs = q.uvs;
        draw.color = q.color;
        // The whole texture's pixel size at the drawn scale, so vector art rasterizes sharp.
        const float du = std::max(q.uvs[1].x - q.uvs[0].x, 1e-6f);
        const float dv = std::max(q.uvs[3].y - q.uvs[0].y, 1e-6f);
        draw.rasterWidth = static_cast<int>(std::ceil(Distance(draw.corners[0], draw.corners[1]) / du));
        draw.rasterHeight = static_cast<int>(std::ceil(Distance(draw.corners[0], draw.corners[3]) / dv));
        context.device.DrawQuad(draw);
    }
}

// --- lifecycle ---

void SkeletonAnimation::OnActivate() {
    Renderer::OnActivate();
    AnimationSystem::Add(*this, &StepSkeleton);
}

void SkeletonAnimation::OnDeactivate() {
    // Taken out of the frame step before the base class deactivates, the reverse of the order in
    // OnActivate.
    AnimationSystem::Remove(*this);
    Renderer::OnDeactivate();
}

void SkeletonAnimation::OnTeardown() {
    AnimationSystem::Remove(*this);
    Renderer::OnTeardown();
}

}  // namespace engine
