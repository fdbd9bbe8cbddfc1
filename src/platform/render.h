#pragma once
// Everything the game uses of drawing: cameras, virtual cameras and their paths, curves, noise,
// lines, animation, the post-processing look and the looks of objects (meshes, the light).

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/camera_blend.h"
#include "platform/curve.h"
#include "platform/dolly_path.h"
#include "platform/line.h"
#include "platform/looks.h"
#include "platform/noise.h"
#include "platform/post_process.h"
#include "platform/ray.h"
#include "platform/virtual_camera.h"
