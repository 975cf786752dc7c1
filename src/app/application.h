#pragma once

#include "core/store/key_value_store.h"

#include <QString>

#include <memory>

namespace quendel::app {

// Opens the store in the data folder. When the database cannot be opened the program runs on a
// store in memory and `warning` explains that nothing will be kept.
std::unique_ptr<KeyValueStore> openStore(const QString& dataDirectory, QString* warning);

// Sets up fonts and style on an existing application object.
void prepareApplication();

int runApplication(int argc, char** argv);

} // namespace quendel::app
