#pragma once
// tinygltf as every file of ours sees it: on the project's JSON, images left encoded (GltfImporter
// decodes them), nothing ever written back.
#include <nlohmann/json.hpp>

#define TINYGLTF_NO_INCLUDE_JSON
#define TINYGLTF_NO_STB_IMAGE
#define TINYGLTF_NO_STB_IMAGE_WRITE
#include <tiny_gltf.h>
