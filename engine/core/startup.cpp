/*
 * Keeps one shared list of named callbacks tagged with a phase; registration appends to it and
 * running a phase calls the matching entries in list order. Entries stay after they run, so a
 * second run of the same phase calls them again until the list is cleared.
 */
#include "engine/core/startup.hpp"

#include <exception>
#include <vector>

#include "engine/core/log.hpp"

namespace engine {
namespace {

struct Initialiser {
    StartupPhase phase;
    std::string name;
    std::function<void()> run;
};

std::vector<Initialiser>& List() {
    static std::vector<Initialiser> list;
    return list;
}

}  // namespace

void Startup::Register(StartupPhase phase, std::string name, std::function<void()> initialiser) {
    List().push_back({phase, std::move(name), std::move(initialiser)});
}

void Startup::Run(StartupPhase phase) {
    // A callback may register or clear entries while it runs. The copy keeps this loop valid, and
    // entries added meanwhile wait for the next run.
    std::vector<Initialiser> snapshot = List();
    for (const Initialiser& i : snapshot) {
        if (i.phase != phase || !i.run) continue;
        try {
            i.run();
        } catch (const std::exception& e) {
            Log::Error(e.what());
        } catch (...) {
            Log::Error("Start-up initialiser " + i.name + " failed");
        }
    }
}

void Startup::Clear() { List().clear(); }

int Startup::Count(StartupPhase phase) {
    int n = 0;
    for (const Initialiser& i : List()) n += i.phase == phase ? 1 : 0;
    return n;
}

std::vector<std::string> Startup::Names(StartupPhase phase) {
    std::vector<std::string> names;
    for (const Initialiser& i : List())
        if (i.phase == phase) names.push_back(i.name);
    return names;
}

}  // namespace engine
