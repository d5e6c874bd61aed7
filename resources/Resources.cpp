#include "resources/Resources.h"

#include <QtGlobal>

void InitCorvaneResources() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    (void)registered;
}
