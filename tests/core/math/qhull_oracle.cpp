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

std::vector<std::vector<int>> qhull_delaunay(const std::vector<double> &p_coordinates, int p_dimension) {
	std::vector<std::vector<int>> simplices;
	std::vector<coordT> points(p_coordinates.begin(), p_coordinates.end());
	qhT qh_storage;
	qhT *qh = &qh_storage;
	qh_zero(qh, stderr);
	char options[] = "qhull d Qbb Qt";
	FILE *quiet = fopen("/dev/null", "w");
	const int exit_code = qh_new_qhull(qh, p_dimension, int(points.size() / size_t(p_dimension)), points.data(), False,
			options, nullptr, quiet);
	if (exit_code == 0) {
		facetT *facet = nullptr;
		FORALLfacets {
			if (facet->upperdelaunay) {
				continue;
			}
			std::vector<int> simplex;
			vertexT *vertex = nullptr;
			vertexT **vertexp = nullptr;
			FOREACHvertex_(facet->vertices) {
				simplex.push_back(qh_pointid(qh, vertex->point));
			}
			std::sort(simplex.begin(), simplex.end());
			simplices.push_back(simplex);
		}
		std::sort(simplices.begin(), simplices.end());
	}
	qh_freeqhull(qh, !qh_ALL);
	int curlong = 0;
	int totlong = 0;
	qh_memfreeshort(qh, &curlong, &totlong);
	if (quiet != nullptr) {
		fclose(quiet);
	}
	return simplices;
}
