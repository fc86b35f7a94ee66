/*
 * Forwards to the seed catalogue, so changes to the defaults belong there.
 */
#include "taskdefaults.h"

#include "model/seedcatalogues.h"

QList<std::shared_ptr<TaskCategory>> TaskDefaults::build() { return seedcatalogues::afterWipe(); }
