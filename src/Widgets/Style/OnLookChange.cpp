#include "Widgets/Style/OnLookChange.h"

#include "Widgets/Style/ApplicationEventFollower.h"

namespace {
// One per follow, owned by the owner: leaves the list with it.
class LookCallback : public QObject
{
public:
    LookCallback(QObject *owner, std::function<void()> apply)
        : QObject(owner)
        , run(std::move(apply))
    {}

    std::function<void()> run;
};

ApplicationEventFollower *makeFollower()
{
    return new ApplicationEventFollower(QEvent::ApplicationPaletteChange,
                                        [](QObject *object) { static_cast<LookCallback *>(object)->run(); });
}

// One application filter per stage: a filter per widget would see every event of the program. The filter
// installed last runs first, so the palettes' is installed before the style sheets'.
ApplicationEventFollower &follower(OnLookChange::Stage stage)
{
    static ApplicationEventFollower *palettes = makeFollower();
    static ApplicationEventFollower *styleSheets = makeFollower();
    return stage == OnLookChange::Stage::styleSheets ? *styleSheets : *palettes;
}
} // namespace

void OnLookChange::follow(QObject *owner, std::function<void()> apply, Stage stage)
{
    follower(stage).follow(new LookCallback(owner, std::move(apply)));
}
