/*
 * Turns the JSON of one clip file into a read-only set of named states, checking every value on
 * the way. Load passes the document to Parse, which calls ParseState for each state; that calls
 * ParseTrack for each track, and ParseValue fills in each key. All of them share one LoadContext,
 * in which a PathScope adds a step to the reported JSON path for as long as it lives, so it is
 * opened before the checks it should locate. Code after context.Fail relies on that call not
 * returning.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneLoader.h"

namespace engine {

using nlohmann::json;

namespace {

// Without this check a misspelt optional field would be dropped silently: "lop" for "loop" would
// just leave the state not looping.
void OnlyKeys(const json& object, std::initializer_list<const char*> allowed,
              LoadContext& context) {
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::none_of(allowed.begin(), allowed.end(),
                         [&](const char* k) { return it.key() == k; })) {
            // Adds the key to the path, so the error points at the unknown field itself and not at
            // the object around it.
            PathScope at(context, it.key());
            context.Fail("unknown field \"" + it.key() + "\"");
        }
}

// The result refers into `object`, so it is valid only while that document lives.
const json& Required(const json& object, const char* key, LoadContext& context) {
    if (!object.contains(key)) context.Fail(std::string("missing \"") + key + "\"");
    return object.at(key);
}

// The type is tested first because get<float>() on a non-number would throw the JSON library's own
// error, without the JSON path. The upper limit is left to the callers, which know the state's
// length.
float Time(const json& v, LoadContext& context) {
    if (!v.is_number() || v.get<float>() < 0)
        context.Fail("expected a time in seconds (0 or more), found " + v.dump());
    return v.get<float>();
}

AnimationClip::Property ParseProperty(const json& v, LoadContext& context) {
    using P = AnimationClip::Property;
    static constexpr std::pair<const char*, P> kNames[] = {{"sprite", P::Sprite},
                                                           {"position", P::Position},
                                                           {"scale", P::Scale},
                                                           {"color", P::Color},
                                                           {"active", P::Active}};
    // A value that is not a string skips the search and ends in the same error as an unknown name.
    if (v.is_string())
        for (const auto& [name, property] : kNames)
            if (v.get<std::string>() == name) return property;
    context.Fail(
        "expected one of \"sprite\", \"position\", \"scale\", \"color\", \"active\", found " +
        v.dump());
}

// Fills only the member of `key` that the track's property uses; the others keep their defaults.
void ParseValue(const json& v, AnimationClip::Property property, AnimationClip::Key& key,
                LoadContext& context) {
    using P = AnimationClip::Property;
    switch (property) {
        case P::Sprite:
            if (!v.is_string()) context.Fail("expected a sprite resource path, found " + v.dump());
            key.sprite = v.get<std::string>();
            break;
        case P::Position:
            key.vector = ParseVec3(v, context);
            break;
        case P::Scale:
            key.vector = ParseVec3(v, context);
            // [2, 3] becomes (2, 3, 1), whatever z ParseVec3 gave the short form.
            if (v.is_array() && v.size() == 2) key.vector.z = 1;
            break;
        case P::Color:
            key.color = ParseColor(v, context);
            break;
        case P::Active:
            if (!v.is_boolean()) context.Fail("expected true or false, found " + v.dump());
            key.active = v.get<bool>();
            break;
    }
}

AnimationClip::Track ParseTrack(const json& j, float length, LoadContext& context) {
    if (!j.is_object()) context.Fail("expected a track object");
    OnlyKeys(j, {"path", "property", "keys"}, context);
    AnimationClip::Track track;
    // The library's const operator[] is undefined for a missing key, so each optional field is
    // tested with contains first.
    if (j.contains("path")) {
        PathScope at(context, "path");
        if (!j["path"].is_string())
            context.Fail("expected a child path, found " + j["path"].dump());
        track.path = j["path"].get<std::string>();
        // "", "." and a missing path all end up as the empty path, leaving one spelling for the
        // node itself.
        if (track.path == ".") track.path.clear();
    }
    {
        // The block closes this scope before "keys" is opened; otherwise key errors would be
        // reported beneath "property". The property has to be known by then, as it decides how
        // each value is read.
        PathScope at(context, "property");
        track.property = ParseProperty(Required(j, "property", context), context);
    }
    PathScope at(context, "keys");
    const json& keys = Required(j, "keys", context);
    if (!keys.is_array() || keys.empty()) context.Fail("expected a list of one or more keys");
    for (size_t i = 0; i < keys.size(); ++i) {
        PathScope item(context, std::to_string(i));
        const json& k = keys[i];
        if (!k.is_object()) context.Fail("expected {\"time\": t, \"value\": v}");
        OnlyKeys(k, {"time", "value"}, context);
        AnimationClip::Key key;
        {
            PathScope t(context, "time");
            key.time = Time(Required(k, "time", context), context);
            // A key exactly at the end is accepted: with length 0.3, a key at 0.3 passes.
            if (key.time > length) context.Fail("key after the end of the state");
            // Comparing with the previous key alone keeps the whole list sorted. Equal times pass:
            // 0, 0.1, 0.1 is accepted, while 0, 0.1, 0.05 fails.
            if (!track.keys.empty() && key.time < track.keys.back().time)
                context.Fail("keys must be in time order");
        }
        PathScope value(context, "value");
        ParseValue(Required(k, "value", context), track.property, key, context);
        track.keys.push_back(std::move(key));
    }
    return track;
}

// The length is read first because the times of keys and events are checked against it.
AnimationClip ParseState(const std::string& name, const json& j, LoadContext& context) {
    if (!j.is_object()) context.Fail("expected a state object");
    OnlyKeys(j, {"length", "loop", "tracks", "events"}, context);
    AnimationClip clip;
    clip.name = name;
    {
        PathScope at(context, "length");
        const json& length = Required(j, "length", context);
        // The test is made on the float that gets stored, so a tiny number such as 1e-50, which
        // rounds to 0 as a float, is refused too.
        if (!length.is_number() || !(length.get<float>() > 0))
            context.Fail("expected a length in seconds above 0, found " + length.dump());
        clip.length = length.get<float>();
    }
    if (j.contains("loop")) {
        PathScope at(context, "loop");
        if (!j["loop"].is_boolean()) context.Fail("expected true or false");
        clip.loop = j["loop"].get<bool>();
    }
    if (j.contains("tracks")) {
        PathScope at(context, "tracks");
        if (!j["tracks"].is_array()) context.Fail("expected a list of tracks");
        for (size_t i = 0; i < j["tracks"].size(); ++i) {
            PathScope item(context, std::to_string(i));
            clip.tracks.push_back(ParseTrack(j["tracks"][i], clip.length, context));
        }
    }
    if (j.contains("events")) {
        PathScope at(context, "events");
        if (!j["events"].is_array()) context.Fail("expected a list of events");
        for (size_t i = 0; i < j["events"].size(); ++i) {
            PathScope item(context, std::to_string(i));
            const json& e = j["events"][i];
            if (!e.is_object()) context.Fail("expected {\"time\": t, \"name\": \"Operation\"}");
            OnlyKeys(e, {"time", "name"}, context);
            AnimationClip::Event event;
            {
                PathScope t(context, "time");
                event.time = Time(Required(e, "time", context), context);
                if (event.time > clip.length) context.Fail("event after the end of the state");
            }
            PathScope n(context, "name");
            const json& eventName = Required(e, "name", context);
            if (!eventName.is_string() || eventName.get<std::string>().empty())
                context.Fail("expected an operation name, found " + eventName.dump());
            event.name = eventName.get<std::string>();
            clip.events.push_back(std::move(event));
        }
        // Unlike keys, events may be listed in any order. The stable sort keeps file order among
        // equal times: A at 0.2, B at 0.1, C at 0.2 becomes B, A, C.
        std::stable_sort(clip.events.begin(), clip.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }
    return clip;
}

}  // namespace

// Fails on the first bad value, so a controller is returned only when every state in the file was
// read.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const json& j,
                                                                    const std::string& file) {
    const ComponentRegistry noComponents;  // clip files hold no components
    LoadContext context(noComponents, nullptr, file);
    if (!j.is_object()) context.Fail("expected {\"states\": {...}}");
    OnlyKeys(j, {"states"}, context);
    PathScope at(context, "states");
    const json& states = Required(j, "states", context);
    if (!states.is_object() || states.empty())
        context.Fail("expected an object of one or more states");
    auto controller = std::make_shared<AnimatorController>();
    controller->file_ = file;
    // A parsed JSON object holds each key once, so emplace never meets a name that is already
    // there.
    for (auto it = states.begin(); it != states.end(); ++it) {
        PathScope state(context, it.key());
        controller->states_.emplace(it.key(), ParseState(it.key(), it.value(), context));
    }
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const Resources& resources,
                                                                   std::string_view path) {
    return resources.Shared<AnimatorController>(path, [&] {
        // The document supplies the data, while Require supplies the file path that error messages
        // quote.
        const json& j = resources.LoadJson(path);
        return Parse(j, resources.Require(path, {".json"}).string());
    });
}

// The map's std::less<> lets a string_view be looked up without building a string. The pointer
// stays valid as long as the controller lives, so whoever keeps it must also hold the controller.
const AnimationClip* AnimatorController::Find(std::string_view state) const {
    auto it = states_.find(state);
    return it == states_.end() ? nullptr : &it->second;
}

}  // namespace engine
