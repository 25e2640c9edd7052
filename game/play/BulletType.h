#pragma once

namespace tarvolin {

// A support weapon either launches bullets or strikes straight at its "EffectPos".
enum class BulletType { Bullet, None };

}  // namespace tarvolin
