#pragma once
// The six tab pages, each in its own files with the reply logic it calls beside it.

#include "pages/bluetooth_page.h"
#include "pages/connections_page.h"
#include "pages/device_page.h"
#include "pages/info_page.h"
#include "pages/neighborhoods_page.h"
#include "pages/op_mode_page.h"
#include "pages/repeater_page.h"
