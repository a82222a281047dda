/*
 * Registers the component; its start call has an empty body.
 */
#include "generators/PowerUpGenerator.h"

void PowerUpGenerator::StartPowerUpGeneration() {}

GA_REGISTER_COMPONENT(PowerUpGenerator)
