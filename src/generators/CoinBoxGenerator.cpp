/*
 * Registers a component whose two methods accept calls without any effect.
 */
#include "generators/CoinBoxGenerator.h"

void CoinBoxGenerator::GenerateCoinBox(int) {}

void CoinBoxGenerator::CoinBoxCollected(const glm::vec3&) {}

GA_REGISTER_COMPONENT(CoinBoxGenerator)
