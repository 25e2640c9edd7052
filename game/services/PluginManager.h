#pragma once

#include "game/core/Singleton.h"

namespace tarvolin {

// The facade of the platform services: games service, sharing, analytics, rewarded video.
// On the desktop these have local stand-ins; for now every call is accepted and does nothing.
class PluginManager : public Singleton<PluginManager> {
public:
    static constexpr const char* kTypeName = "PluginManager";
};

}  // namespace tarvolin
