// A test with the framework started and one model of the sample mold (version 4).
#pragma once
#include <gtest/gtest.h>

#include "rig2d/framework/facet_model.h"
#include "rig2d/framework_support.h"
#include "rig2d/mold3_builder.h"

namespace rig2d_testing {

class SampleModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first: it clears the log, so the text shown when Create fails is this test's own.
        StartFramework();
        const MoldImage image = SampleMold().Build(4);
        mold = Rig2D::Facet::Framework::FacetMold::Create(image.data(), image.size, true);
        ASSERT_NE(mold, nullptr) << FrameworkLogText();
        model = mold->CreateModel();
        ASSERT_NE(model, nullptr);
    }
    void TearDown() override
    {
        // TearDown runs even when an ASSERT in SetUp failed, so mold can still be null. The model
        // goes back to the mold that made it before that mold is discarded.
        if (mold)
            mold->DiscardModel(model);
        Rig2D::Facet::Framework::FacetMold::Discard(mold);
    }

    Rig2D::Facet::Framework::FacetMold* mold = nullptr;
    Rig2D::Facet::Framework::FacetModel* model = nullptr;
};

}  // namespace rig2d_testing
