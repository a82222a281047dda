#include "generators/CoinBoxGenerator.h"

void CoinBoxGenerator::GenerateCoinBox(int) {}

GA_REGISTER_COMPONENT(CoinBoxGenerator)
