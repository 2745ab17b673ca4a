#pragma once
// Binds the collections to one context, as the main window's buttons start them.

#include "collect/CollectionTasks.h"
#include "collect/CollectContext.h"

namespace pixora {

// The tasks refer to `context`, which must outlive every task started from them.
CollectionTasks MakeCollectionTasks(CollectContext& context);

}  // namespace pixora
