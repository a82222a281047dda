#pragma once
// One group of an audio mixer: sources routed to it are scaled by its volume and by its parents'.
#include <string>

#include "platform/core/TypeInfo.h"

namespace Platform {

struct AudioMixerGroup {
    std::string name;
    std::string parent;     ///< empty: a top group
    float volume = 0;       ///< dB; -80 and below is silent
    std::string exposedAs;  ///< name of the parameter that sets `volume`; empty: not exposed

    static void Describe(TypeBuilder<AudioMixerGroup>& t) {
        t.Field("name", &AudioMixerGroup::name);
        t.Field("parent", &AudioMixerGroup::parent);
        t.Field("volume", &AudioMixerGroup::volume);
        t.Field("exposedAs", &AudioMixerGroup::exposedAs);
    }
};

}  // namespace Platform
