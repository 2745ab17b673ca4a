/*
 * Builds the four button tasks; each task only calls its collection with the one shared context.
 */
#include "collect/CollectionTaskFactory.h"

#include "collect/AlbumCollection.h"
#include "collect/KeywordCollection.h"
#include "collect/RandomWords.h"
#include "collect/SingerPhotos.h"

namespace pixora {

CollectionTasks MakeCollectionTasks(CollectContext& context) {
  CollectionTasks tasks;
  // The lambdas capture `context` by reference, so calling any task after the context is gone is
  // undefined.
  tasks.keyword = [&context] { CollectByKeywords(context); };
  tasks.extraction = [&context] { ExtractSingerPhotos(context); };
  tasks.albums = [&context] { CollectAlbums(context); };
  tasks.random_words = [&context] { GenerateRandomWords(context); };
  return tasks;
}

}  // namespace pixora
