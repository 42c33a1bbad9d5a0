#include "core/open_daily.h"

#include <utility>

#include "platform/engine.h"
#include "platform/ref.h"

namespace glimra {

namespace {

struct Opener {
    // The persistent root of the engine the opener was registered on: it reads empty once that engine is gone, so
    // an opener never outlives the run (or the test) that registered it.
    Ref<GameObject> engineLife;
    std::function<void(const DailyPick&)> open;
};

Opener& Registered() {
    static Opener opener;
    return opener;
}

}  // namespace

void SetDailyGameOpener(std::function<void(const DailyPick& pick)> opener) {
    Registered() = Opener{engine().persistentRoot(), std::move(opener)};
}

bool OpenDailyGame(const DailyPick& pick) {
    Opener& opener = Registered();
    if (!opener.engineLife || !opener.open) return false;
    // A copy: the opener may register a new one while it runs.
    std::function<void(const DailyPick&)> open = opener.open;
    open(pick);
    return true;
}

}  // namespace glimra
