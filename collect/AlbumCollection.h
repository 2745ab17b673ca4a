#pragma once
// Album collection from the channel pages of the image-search site: every
// album of every list page goes into program folder/tag/title/.

#include <string>
#include <string_view>

#include "collect/CollectContext.h"

namespace pixora {

// The task behind the album start button.
void CollectAlbums(CollectContext& context);

// One list page with all its albums.
void CollectAlbumListPage(CollectContext& context, const std::string& list_address);

// One album into `folder` (ending in "/"), as 1.jpg, 2.jpg, ...; positions
// whose file already holds bytes are not fetched again.
void DownloadAlbum(CollectContext& context, const std::string& folder,
                   const std::string& album_address);

// A tag or title from the site made safe as one folder name: the characters a
// file name cannot hold replaced, and "." or ".." never naming a folder level.
std::string AlbumFolderName(std::string_view text);

}  // namespace pixora
