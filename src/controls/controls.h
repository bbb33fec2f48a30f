#pragma once
// Every control kind and the application object, for files that use many of them.

#include "controls/application.h"
#include "controls/buttons.h"
#include "controls/containers.h"
#include "controls/content_controls.h"
#include "controls/control.h"
#include "controls/services.h"
#include "controls/value_controls.h"
