#include "StyleFrames.h"

#include <array>

namespace vellomar {

namespace {

constexpr std::string_view kImageWord = "image ";

constexpr std::array<std::string_view, 2> kVrmlHead = {"#VRML V2.0 utf8", "DEF TEXTURE PixelTexture {"};
// The texture stands at the top level and the shape refers to it by name.
constexpr std::array<std::string_view, 8> kVrmlTrailer = {
    "}",
    "Shape {",
    "  appearance Appearance {",
    "    material Material {}",
    "    texture USE TEXTURE",
    "  }",
    "  geometry Box {}",
    "}",
};

// X3D keeps the texture inside the appearance.
constexpr std::array<std::string_view, 6> kX3DClassicHead = {
    "#X3D V3.3 utf8",
    "PROFILE Interchange",
    "Shape {",
    "  appearance Appearance {",
    "    material Material {}",
    "    texture DEF TEXTURE PixelTexture {",
};
constexpr std::array<std::string_view, 4> kX3DClassicTrailer = {
    "    }",
    "  }",
    "  geometry Box {}",
    "}",
};

// The field is the value of the image attribute: the header numbers open it, and the line breaks
// between pixel lines are white space to an XML reader. Tokens hold no character that XML escapes.
constexpr std::array<std::string_view, 6> kX3DXMLHead = {
    R"(<?xml version="1.0" encoding="UTF-8"?>)",
    R"(<X3D profile="Interchange" version="3.3">)",
    "  <Scene>",
    "    <Shape>",
    "      <Appearance>",
    "        <Material/>",
};
constexpr std::string_view kX3DXMLImageAttribute = R"(        <PixelTexture DEF="TEXTURE" image=")";
constexpr std::array<std::string_view, 6> kX3DXMLTrailer = {
    R"("/>)",
    "      </Appearance>",
    "      <Box/>",
    "    </Shape>",
    "  </Scene>",
    "</X3D>",
};

// The JSON encoding of the same scene: the field is the "@image" array, whose values are decimal
// numbers; line breaks between them are white space to a JSON reader.
constexpr std::array<std::string_view, 11> kX3DJSONHead = {
    R"({ "X3D": {)",
    R"(    "encoding": "UTF-8",)",
    R"(    "@profile": "Interchange",)",
    R"(    "@version": "3.3",)",
    R"(    "Scene": {)",
    R"(      "-children": [)",
    R"(        { "Shape": {)",
    R"(            "-appearance": { "Appearance": {)",
    R"(                "-material": { "Material": {} },)",
    R"(                "-texture": { "PixelTexture": {)",
    R"(                    "@DEF": "TEXTURE",)",
};
constexpr std::string_view kX3DJSONImageKey = R"(                    "@image": [)";
constexpr std::array<std::string_view, 8> kX3DJSONTrailer = {
    "]",
    "                } }",
    "            } },",
    R"(            "-geometry": { "Box": {} })",
    "        } }",
    "      ]",
    "    }",
    "} }",
};

constexpr TStyleFrame kPlain{{}, kImageWord, {}, {}, {}};
constexpr TStyleFrame kCSource{{}, kImageWord, "  \"", "\\n\"", {}};
constexpr TStyleFrame kVrmlBox{kVrmlHead, kImageWord, {}, {}, kVrmlTrailer};
constexpr TStyleFrame kX3DClassic{kX3DClassicHead, kImageWord, {}, {}, kX3DClassicTrailer};
constexpr TStyleFrame kX3DXML{kX3DXMLHead, kX3DXMLImageAttribute, {}, {}, kX3DXMLTrailer};
constexpr TStyleFrame kX3DJSON{kX3DJSONHead, kX3DJSONImageKey, {}, {}, kX3DJSONTrailer, ", ", true};

} // namespace

const TStyleFrame& StyleFrame(TOutputStyle style) noexcept {
    switch (style) {
    case osCSource:
        return kCSource;
    case osVRMLBox:
        return kVrmlBox;
    case osX3DClassic:
        return kX3DClassic;
    case osX3DXML:
        return kX3DXML;
    case osX3DJSON:
        return kX3DJSON;
    case osPlainText:
        break;
    }
    return kPlain;
}

} // namespace vellomar
