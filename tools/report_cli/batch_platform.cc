/*
 * Each key request gets Esc at once, the date is read on construction, and a try to start another
 * program ends in FatalError.
 */
#include "report_cli/batch_platform.h"

#include "console/fatal_error.h"
#include "console/keys.h"
#include "console/system_date.h"

namespace lin {

BatchPlatform::BatchPlatform() : date(system_date()) {}

std::string BatchPlatform::poll_key() { return kEsc; }

std::string BatchPlatform::wait_key(const Screen&) { return kEsc; }

void BatchPlatform::start_program(const std::string& name) {
  throw FatalError(name + ": cannot start another program from a report run");
}

}  // namespace lin
