#include "ui/RuntimePanel.h"

#include <algorithm>

void RuntimePanel::SetRuntimeProgressBar(float value) {
    // A slider fraction: a count gone wrong must not overfill it.
    progressValue = std::clamp(value, 0.0f, 1.0f);
}

GA_REGISTER_COMPONENT(RuntimePanel)
