/*
 * Runs the tutorial from a demonstration shot to the opening of the game screen. Open shows page 0
 * with its next button hidden; firing reveals that button and starts a delayed payment.
 * ShowTutorial binds the next button of one page to the following page, and the step past the last
 * page destroys the view. Work that outlasts a page runs on the view manager and checks what is
 * still alive.
 */
#include "game/screens/TutorialView.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/Tween.h"
#include "engine/components/Text.h"
#include "engine/routines/Routines.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneLoader.h"
#include "game/play/PlayController.h"
#include "game/play/PlayTemplates.h"
#include "game/screens/ViewManager.h"
#include "game/state/DataManager.h"
#include "game/state/TutorialData.h"
#include "game/state/UserData.h"
#include "game/widgets/UIButton.h"

namespace tarvolin {
namespace {
constexpr float kDemonstrationFlight = 1.5f;
}

TutorialView::TutorialView(engine::Node& rootObj) : ViewRoot(rootObj) { MAX_TUTORIAL_NUMBER = 4; }

engine::Node& TutorialView::Page(int num) const {
    return rootTrans().Find("Tuto (" + std::to_string(num) + ")");
}

void TutorialView::Open() {
    rootObj().SetActive(true);
    engine::Node& first = Page(0);
    // Hidden until the first shot. Its listener is bound by ShowTutorial(0), not here.
    first.Find("ButtonNext").SetActive(false);
    first.SetActive(true);
    weaponAnimator_ = first.Find("Weapon").GetComponent<engine::Animator>();
    first.Find("ButtonTouch").RequireComponent<UIButton>().onClick().AddListener(
        Callback(this, "FireDemonstration", [this] { FireDemonstration(); }));
}

void TutorialView::Close() { rootObj().SetActive(false); }

// Pages run from 0 to 3. The next button of page 3 calls ShowTutorial(4), which equals the maximum
// and ends the tutorial instead of looking for a fifth page.
void TutorialView::ShowTutorial(int num) {
    if (num == MAX_TUTORIAL_NUMBER) {
        Close();
        rootObj().scene()->Destroy(rootObj());
        viewManager().gameView->Open();
        dataManager().tutoData().SetNextTutorial();
        return;
    }
    engine::Node& page = Page(num);
    page.SetActive(true);
    // The listener can run much later, so it holds a handle that yields null once the page is
    // gone, not a bare reference.
    engine::Handle<engine::Node> pageHandle(&page);
    page.Find("ButtonNext").RequireComponent<UIButton>().onClick().AddListener(
        Callback(this, "ShowTutorial" + std::to_string(num), [this, pageHandle, num] {
            if (engine::Node* shown = pageHandle.get()) shown->SetActive(false);
            ShowTutorial(num + 1);
        }));
}

void TutorialView::FireDemonstration() {
    engine::Node& first = Page(0);
    if (engine::Animator* animator = weaponAnimator_.get()) animator->Play("Fire0");
    engine::Scene& scene = *rootObj().scene();
    engine::Node& muzzle = first.Find({"Weapon", "BulletPos"});
    engine::Node& bullet =
        scene.Instantiate(scene.runtime().templates->Load(PlayTemplates::kTutorialBullet), &muzzle);
    engine::Node& image = bullet.Find("ImageBullet");
    image.SetLocalPosition({0, 0, 0});
    // The tween needs a world position, so the end of the path is read from the bullet just
    // created under the muzzle.
    const engine::Vec3 target = bullet.Find({"PathRoot", "Path0"}).WorldPosition();
    engine::Tweens(scene).Move(image, target, kDemonstrationFlight, engine::Ease::Linear);
    // The bullet is gone when its flight ends, whatever happens to the page meanwhile.
    viewManager().StartCoroutine(engine::DestroyAfter(&bullet, kDemonstrationFlight));
    first.Find("ButtonNext").SetActive(true);
    first.Find("Tuto0").SetActive(false);
    first.Find("Tuto1").SetActive(true);
    // The payment waits as long as the flight, so it lands with the bullet. Each shot starts its
    // own wait.
    viewManager().StartCoroutine(WaitPlus());
}

// Started on the view manager, this routine can resume after the view's nodes are destroyed, so
// nothing of the view is used between the wait and the alive check.
engine::Routine TutorialView::WaitPlus() {
    co_await engine::Seconds(kDemonstrationFlight);
    if (!alive()) co_return;  // the tutorial ended meanwhile: this shot is not paid
    // Counts paid shots, not fired ones: the first to land shows "x1".
    ++count;
    engine::Node* first = rootTrans().TryFind("Tuto (0)");
    if (!first) co_return;
    first->Find({"Tuto1", "Text"}).RequireComponent<engine::Text>().SetText("x" + std::to_string(count));
    UserData& user = userData();
    user.AddTouchCount(1, false);
    user.AddSteel(BigInteger(1), false);
    // Only the play field fires the last weapon and empties the gauge, and it is not running
    // yet: a demonstration shot stops one short of full, so the first tap in the game fires it.
    if (user.lastWeaponTouchCount < playController().max_lastweapon_touch_count - 1)
        user.AddLastWeaponTouchCount(1, false);
}

}  // namespace tarvolin
