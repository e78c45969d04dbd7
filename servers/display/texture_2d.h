#pragma once

#include "core/io/image.h"
#include "core/io/resource.h"

// A two-dimensional texture: image data the renderer draws with. The display server takes textures
// for menu icons and status indicators and reads a texture's image for custom cursors.
// Stand-in: the bare class with an imageless get_image, until the texture resources exist; the
// display server needs only the type and get_image.
class Texture2D : public Resource {
	OVCLASS(Texture2D, Resource);

public:
	// Null when the texture holds no image.
	virtual Ref<Image> get_image() const { return Ref<Image>(); }
};
