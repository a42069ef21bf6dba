/*
 * Keeps the current widget host; null selects the default, so WidgetHost needs no check.
 */
#include "ui/widgethost.h"

namespace {
TWidgetHost defaultHost;
TWidgetHost* currentHost = &defaultHost;
}  // namespace

TWidgetHost& WidgetHost() { return *currentHost; }

void SetWidgetHost(TWidgetHost* host) { currentHost = host ? host : &defaultHost; }
