#include "app/Resources.h"

Resources::~Resources() { release(); }

void Resources::create() {}

void Resources::updateScreen(int) {}

void Resources::drawScreen(int) {}

void Resources::release() {}
