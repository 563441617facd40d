/*
 * Reads the transformations of the scene language and applies them to objects. A single reader
 * recognises the five keywords and returns the matrices together with the keyword and vector; a
 * transform block calls it repeatedly and composes the results in the order of the text. When
 * applied to an object, the remembered keyword picks the specific routine for the simple kinds.
 */
#include "language/statements/transform_statements.h"

#include <cmath>

#include "geometry/object.h"
#include "language/parsing.h"
#include "math/numeric.h"

namespace corvel {
namespace {

// A column of zeros would leave the matrix without an inverse. Only the axis rows are tested, not
// the translation row: for `<1,0,0, 0,1,0, 0,0,0, 5,5,5>` the last column counts as zero despite
// its 5, and its diagonal entry becomes 1.
void mend_flat_columns(Matrix4& matrix) {
    for (const Axis column : all_axes) {
        const auto is_zero = [&](Axis row) { return std::abs(matrix[row][column]) < epsilon; };
        if (std::ranges::all_of(all_axes, is_zero)) {
            Report_Warning(0, "Illegal matrix column: Scale by 0.0. Changed to 1.0.");
            matrix[column][column] = 1.0;
        }
    }
}

}  // namespace

std::optional<Transformation> Accept_Transformation() {
    const TokenId keyword = Next_Word();
    const auto made_from = [&](const Vector3& vector, auto make) {
        return Transformation{make(vector), keyword, vector};
    };
    switch (keyword) {
        case TokenId::Translate: return made_from(Read_Vector(), Make_Translation_Transform);
        case TokenId::Rotate: return made_from(Read_Vector(), Make_Rotation_Transform);
        case TokenId::Scale: return made_from(Read_Scale_Vector(), Make_Scaling_Transform);
        case TokenId::Matrix: return Transformation{Make_Matrix_Transform(Parse_Matrix_Values()), keyword, {}};
        case TokenId::Transform: return Transformation{Parse_Transform(), keyword, {}};
        default: Push_Back_Token(); return std::nullopt;
    }
}

void Apply_Transformation(SceneObject& object, const Transformation& transformation) {
    switch (transformation.keyword) {
        case TokenId::Translate: return Translate_Scene_Object(object, transformation.vector, transformation);
        case TokenId::Rotate: return Rotate_Scene_Object(object, transformation.vector, transformation);
        case TokenId::Scale: return Scale_Scene_Object(object, transformation.vector, transformation);
        // Matrix and transform blocks carry no vector, so they must take the general way.
        default: return Transform_Scene_Object(object, transformation);
    }
}

Matrix4 Parse_Matrix_Values() {
    Matrix4 matrix = Matrix_Identity;
    Expect(TokenId::LeftAngle);
    // Four rows of three numbers are read, twelve in all; the fourth column keeps its values from
    // the identity.
    for (auto& row : matrix) {
        for (const Axis column : all_axes) {
            row[column] = Read_Float();
            Skip_Optional_Comma();
        }
    }
    Expect(TokenId::RightAngle);
    mend_flat_columns(matrix);
    return matrix;
}

Transform Parse_Transform() {
    if (const auto declared = Accept_Identifier<TokenId::TransformIdentifier>()) return *declared;
    return Parse_Transform_Statement();
}

Transform Parse_Transform_Statement() {
    Transform result;
    bool inverted = false;
    Expect_Open_Brace();
    while (true) {
        if (Accept(TokenId::Inverse)) {
            // The word only sets a mark, so it may stand anywhere in the block and affects the
            // whole composed result. Writing it twice does not cancel it.
            inverted = true;
        } else if (const auto declared = Accept_Identifier<TokenId::TransformIdentifier>()) {
            Compose_Transforms(result, *declared);
        } else if (const auto transformation = Accept_Transformation()) {
            Compose_Transforms(result, *transformation);
        } else {
            break;
        }
    }
    Expect_Close_Brace();
    return inverted ? Transform{MInvers(result.matrix), MInvers(result.inverse)} : result;
}

}  // namespace corvel
