#include "qhull_oracle.h"

#include <algorithm>
#include <cstdio>

extern "C" {
#include <libqhull_r/qhull_ra.h>
}

QhullResult qhull_vertices(const std::vector<double> &p_xyz) {
	QhullResult result;
	std::vector<coordT> points(p_xyz.begin(), p_xyz.end());
	qhT qh_storage;
	qhT *qh = &qh_storage;
	qh_zero(qh, stderr);
	char options[] = "qhull Qt";
	const int exit_code = qh_new_qhull(qh, 3, int(points.size() / 3), points.data(), False, options, nullptr, stderr);
	if (exit_code == 0) {
		result.ok = true;
		vertexT *vertex = nullptr;
		FORALLvertices {
			result.vertex_indices.push_back(qh_pointid(qh, vertex->point));
		}
		facetT *facet = nullptr;
		FORALLfacets {
			result.facet_count++;
		}
		std::sort(result.vertex_indices.begin(), result.vertex_indices.end());
	}
	qh_freeqhull(qh, !qh_ALL);
	int curlong = 0;
	int totlong = 0;
	qh_memfreeshort(qh, &curlong, &totlong);
	return result;
}
