/*
 * Defines the total to which AnimePageItem's own constructors add their duration.
 */
#include "framework/scene_model.h"

double queuedPageTime = 0.0;
