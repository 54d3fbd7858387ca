#include "maintain/store_view_fixture.h"

#include "view/chart_view.h"
#include "store/store.h"

namespace lin {

void write_view_from_store(RecordId root) {
  Store store(kStoreFileName);
  rebuild_chart_view(store, root);
}

}  // namespace lin
